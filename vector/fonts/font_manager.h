#pragma once

// The vector fonts of the running program: the default (built-in) font and further fonts found
// by name. A name "TT:<face>" not yet known converts that TrueType face on first use and keeps it
// for the rest of the run. Used by the user-interface thread only.
//
// The manager owns its fonts in shared ownership, and a text that takes one of them shares it
// (TDVecText): a font replaced as the default, or deleted with the manager, lives on while a
// text still holds it.

#include "foundation/persistence/obj_ptr_array.h"
#include "vector/fonts/vec_font.h"

#include <cstdint>
#include <memory>
#include <string>

// A font-list entry; never stored.
class TDVecDocFont : public TDPersistentData {
public:
    // Takes ownership of the font.
    TDVecDocFont(TDVecFont* font, int32_t key) : Font(font), Key(key) {}
    TDVecDocFont(const TDVecDocFont&) = delete;
    TDVecDocFont& operator=(const TDVecDocFont&) = delete;
    ~TDVecDocFont() override = default;

    TDVecFont* GetFont() const { return Font.get(); }
    int32_t GetKey() const { return Key; }
    const char* GetName() const { return Font ? Font->GetName() : ""; }

    int WriteBinary(TDBinaryWriter&) const override { return 0; }
    uint32_t GetClassTag() const override { return 0; }
    void WriteXml(TDXmlWriter&) const override {}

private:
    std::shared_ptr<TDVecFont> Font;
    int32_t Key;
};

class TDFontManager {
public:
    static TDFontManager* GetInstance();
    // Deletes the one manager (at the end of the program); its fonts go with the last text that
    // holds them.
    static void DeleteInstance();

    // False for no font; else takes ownership and replaces the previous default font, which
    // lives on while a text holds it.
    bool SetDefaultFont(TDVecFont* font);
    TDVecFont* GetDefaultFont() const { return DefaultFont.get(); }
    // The font of the name and key (names compare ASCII case-blind, as the fonts store them:
    // see StoredFontName); an unknown "TT" name converts the face named from its fourth
    // character on; any other unknown name answers the default font (an empty font when none
    // was set). Never null; valid while the manager or a text holds it.
    TDVecFont* FindFont(const char* name, int32_t key);
    // The entry of the name with the key, else of the name with key 0, else -1.
    int FindFontIndex(const char* name, int32_t key) const;
    // The name under which a lookup of the name keeps its font: a "TT" name as its conversion
    // names the font ("TT:" and the face), cut to the 31 characters a font name holds.
    static std::string StoredFontName(const char* name);
    int GetFontCount() const { return Fonts.GetCount(); }
    // Converts the TrueType face (cut to 31 characters) into a new font the caller owns: codes
    // 32 to 255, each the Unicode code of its Windows-1252 byte, in units of 10 a pixel of the
    // face sized to a cell of 1000.
    static TDVecFont* ImportTrueTypeFont(const char* faceName);

private:
    TDFontManager() = default;
    ~TDFontManager();

    std::shared_ptr<TDVecFont> DefaultFont;
    TDObjPtrArray<TDVecDocFont> Fonts;
};
