#pragma once

// The text tools: the vector-text tool places a copy of the host's prepared text at every left
// click; the frame-text tool spans a rectangle by two clicks or a drag and adds an empty framed
// text that fills it. The text, its font and its layout values come from the host through each
// tool's companion.

#include "vector/geometry/geometry_types.h"
#include "vector/texts/vec_text.h"
#include "view/tools/creation_tool.h"
#include "view/tools/text_layout_values.h"

#include <memory>
#include <string>

// The layout values, font and text the host's text bar gives the text tools.
class TDVOCTextOptionsExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOCTextOptionsExtVar(TDViewOperation* owner) : TDVOPExternalVariables(owner) {}

    // Takes the six layout values, the four flags, the resolution, the font and its name.
    void SetAttributes(const TDVecTextAttributes& attributes) { Layout.Take(attributes); }
    // Fills the same fields of the record and leaves its others alone.
    void GetAttributes(TDVecTextAttributes& attributes) const { Layout.Give(attributes); }
    // Stores a copy of the text; null stores an empty text.
    void SetText(const char16_t* text);

protected:
    // Null while no text is stored.
    const char16_t* StoredText() const { return HasStoredText ? Text.c_str() : nullptr; }
    void ForgetText() {
        Text.clear();
        HasStoredText = false;
    }

private:
    TDTextLayoutValues Layout;
    std::u16string Text;
    bool HasStoredText = false;
};

class TDVOCVecTextExtVar : public TDVOCTextOptionsExtVar {
public:
    using TDVOCTextOptionsExtVar::TDVOCTextOptionsExtVar;
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOCVecTextExtVar>(*this);
    }

    // The stored text, null when none.
    const char16_t* GetText() const { return StoredText(); }
    void ClearText() { ForgetText(); }
    // A text to place: stored and not only blanks, tabs and line breaks.
    bool HasText() const;
};

class TDVOCVecFrameTextEmptyExtVar : public TDVOCTextOptionsExtVar {
public:
    using TDVOCTextOptionsExtVar::TDVOCTextOptionsExtVar;
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOCVecFrameTextEmptyExtVar>(*this);
    }
};

class TDVOCVecText : public TDVOCreationTool {
public:
    TDVOCVecText(TDVecModel* model, TDViewOperationEditor* editor, TDViewOperationManager* manager);
    TDVOCVecText(const TDVOCVecText& other);
    ~TDVOCVecText() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCVecText>(*this);
    }
    void MouseDown(uint8_t, uint8_t, double, double) override {}
    // Places a copy at a left release; a right release discards the prepared text.
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    // The text follows the pointer while no button is held.
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    void Activate() override;
    // Takes the host's text and values into the text shown at the pointer.
    void ApplyExternalVariables() override;

    TDVOCVecTextExtVar* GetVariables() const { return Variables; }

private:
    // Cursor 25 with a text to place, else 24.
    void ShowTextCursor() const;

    TDMatPoint Position;
    std::unique_ptr<TDVecText> Preview;
    TDVOCVecTextExtVar* Variables;
};

class TDVOCVecFrameTextEmpty : public TDVOCreationTool {
public:
    TDVOCVecFrameTextEmpty(TDVecModel* model, TDViewOperationEditor* editor,
                           TDViewOperationManager* manager);
    TDVOCVecFrameTextEmpty(const TDVOCVecFrameTextEmpty& other);
    ~TDVOCVecFrameTextEmpty() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCVecFrameTextEmpty>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    void Activate() override;

    TDVOCVecFrameTextEmptyExtVar* GetVariables() const { return Variables; }

private:
    TDMatQuad Frame;
    bool Valid = false;
    TDVOCVecFrameTextEmptyExtVar* Variables;
};
