#pragma once

// The text attribute tool: edits the attributes and the text of the selected vector texts or
// framed texts through the host's text window. When it becomes current it loads the selection
// into its companion and tells the host; the host writes the values back and applies them. One
// selected text takes all attributes and the text; several texts of one type take only the
// attributes the host marks, and keep their content.

#include "vector/texts/vec_text.h"
#include "view/operations/view_operation.h"
#include "view/tools/text_layout_values.h"

#include <cstdint>
#include <memory>
#include <string>

class TDVOMVecText;

// Indices of the apply flags, one per attribute.
enum : int {
    kApplyScaleX,
    kApplyScaleY,
    kApplyAngle,
    kApplyIncline,
    kApplyLineSpacing,
    kApplyCharSpacing,
    kApplyVertical,
    kApplyUnderline,
    kApplyJustification,
    kApplyVerticalAlignment,
    kApplyResolution,
    kApplyFont,
    kApplyScaleDependency,
    kApplyFlagCount,
};

class TDVOMVecTextExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOMVecTextExtVar(TDViewOperation* owner) : TDVOPExternalVariables(owner) {}
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOMVecTextExtVar>(*this);
    }

    // The attributes from or into a record; the font name is cut to 31 characters.
    void SetAttributes(const TDVecTextAttributes& attributes);
    // Fills the attribute fields of the record and leaves its line width alone.
    void GetAttributes(TDVecTextAttributes& attributes) const;
    // When loading: 1 where the value holds for every selected text; when applying: 1 where the
    // value is to be applied.
    void SetApplyFlags(const uint8_t (&flags)[kApplyFlagCount]);
    void GetApplyFlags(uint8_t (&flags)[kApplyFlagCount]) const;
    void SetAllApplyFlags(uint8_t value);
    uint8_t GetApplyFlag(int index) const { return ApplyFlags[index]; }
    // Stores a copy of the text; null stores an empty text.
    void SetText(const char16_t* text);
    // The Windows-1252 text converted; null stores an empty text.
    void SetTextAnsi(const char* text);
    // The text, null when none is held.
    const char16_t* GetText() const { return HasText ? Text.c_str() : nullptr; }
    // 7 or 8 once a selection was loaded, else 0.
    int32_t GetObjectType() const { return ObjectType; }

private:
    friend class TDVOMVecText;

    uint8_t ApplyFlags[kApplyFlagCount] = {};
    TDTextLayoutValues Layout;
    uint8_t ScaleDependency = 1;
    std::u16string Text;
    bool HasText = false;
    int32_t ObjectType = 0;
};

class TDVOMVecText : public TDVOModify {
public:
    TDVOMVecText(TDVecModel* model, TDViewOperationEditor* editor, TDViewOperationManager* manager);
    TDVOMVecText(const TDVOMVecText& other);
    ~TDVOMVecText() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMVecText>(*this);
    }
    // The right button hands over to the default tool.
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t, uint8_t, double, double) override {}
    void MouseMove(uint8_t, uint8_t, double, double) override {}
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}
    // Loads the selection; with nothing to edit the tool is over.
    void Activate() override;
    // Applies the host's values to the selection.
    void ApplyExternalVariables() override;

    bool HasText() const { return Variables->GetText() != nullptr; }
    TDVOMVecTextExtVar* GetVariables() const { return Variables; }

private:
    // The type shared by every selected object when it is a text type (7 or 8), else 0.
    uint8_t SelectedTextType() const;
    // The values of one text into the companion, its text content left alone.
    void LoadAttributes(const TDVecText& text);
    // Clears the flag of every attribute of the text that differs from the companion's.
    void ClearDifferingFlags(const TDVecText& text);
    void Redraw() const;

    TDVOMVecTextExtVar* Variables;
};
