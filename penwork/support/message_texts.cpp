/*
 * Turns a numeric result code into display text in German or English. Two constant tables hold
 * both wordings of each code, and a linear search picks the row, falling back on the last one. The
 * caller first stores up to three argument texts and then builds the message, which fills the "%s"
 * places from left to right and wipes the stored texts. Arguments therefore have to be set again
 * before each message that needs them, and the finished text stays in the object until the next
 * build overwrites it.
 */
#include "penwork/support/message_texts.h"

#include <iterator>

namespace penwork {

namespace {

// Wider than the 16-bit codes that are looked up, so no search can match it: the row carrying it
// is reached just by being last in its table.
constexpr uint32_t kAnyOtherCode = 0xFFFFFFFF;

struct MessageRow {
    uint32_t code;
    // How many "%s" places are filled, counted from the left. With 2, the row "- MEMORY %s.%s IS
    // EMPTY -" and the arguments "3" and "7" give "- MEMORY 3.7 IS EMPTY -".
    uint16_t arguments;
    const char* german;
    const char* english;
};

// The rows follow no numeric order, which the linear search does not mind, but the catch-all row
// has to stay at the end. German literals are split after a hex escape because an escape swallows
// every hex digit behind it: \x9A written together with CKEN would be read as \x9AC. Code 32767 is
// 0x7FFF, the one code in this table that has bit 0x1000 set.
const MessageRow kMainMessages[] = {
    {0, 0, "- ALLES OK -", "- IT'S ALL RIGHT  -"},
    {1, 0, "- ENDE BEFEHLSFOLGE -", "- END OF COMMAND SEQUENCE -"},
    {3, 0, "- WEITER MIT RUN - ", "- PRESS RUN TO CONTINUE -"},
    {5, 0, "WEITER MIT ENTER ODER RUN  ", "CONTINUE  WITH ENTER OR RUN"},
    {4, 0, " BITTE WARTEN ...", " PLEASE WAIT ..."},
    {256, 0, "- FEHLER -", "- ERROR -"},
    {257, 0, "- INKOMPATIBLE KASSETTE -", "- INCOMPATIBLE CASSETTE -"},
    {258, 0, "- SYNTAXFEHLER -", "- SYNTAX ERROR -"},
    {268, 0, "- RUN NICHT AKTIV -", "- RUN NOT ACTIVE -"},
    {259, 1, "- PARAMETER UNGUELTIG: %s -", "- BAD COMMAND PARAMETER %s -"},
    {291, 0,
     "- UNG\x9A"
     "LTIG -",
     "- NOT VALID -"},
    {304, 0, "  ZEILE VOLL !! ", "  LINE FULL  !! "},
    {305, 0, "- TP PUFFER VOLL -", "- TP BUFFER FULL -"},
    {260, 0, "- BEFEHL HIER VERBOTEN -", "- COMMAND NOT ALLOWED HERE -"},
    {261, 0, "- FALSCHE TEXTHOEHE -", "- BAD TEXT HEIGHT -"},
    {262, 0, "- ZU VIELE UNTERPROGRAMME -", "- TOO MANY SUBPROGRAMS -"},
    {263, 0, "- ZU VIELE JUMPS -", "- TOO MANY JUMPS -"},
    {265, 0, "- KEINE SCHRIFTART/SYMBOLE -", "- MISSING TYPE/SYMBOLS -"},
    {266, 0, "- FEHLENDE SCHRIFT -", "- MISSING FONT -"},
    {267, 0, "- FEHLENDE KASSETTE -", "- MISSING CASSETTE -"},
    {269, 0, "- FEHLER IN KASSETTE -", "- ERROR IN CASSETTE -"},
    {270, 0, "- FALSCHES ZEICHEN -", "- BAD CHARACTER -"},
    {271, 0, "- TOLERANZ: FALSCHES ZEICHEN -", "- TOLERANCE: BAD CHARACTER -"},
    {272, 0, "- SYNTAXFEHLER -", "- SYNTAX ERROR -"},
    {273, 0, "- FELD UEBERSCHRITTEN -", "- OUT OF BOUNDS -"},
    {528, 2, "- SPEICHER %s.%s LEER -", "- MEMORY %s.%s IS EMPTY -"},
    {560, 0, "- SPEICHERBLOCK LEER -", "- BLOCK IS EMPTY -"},
    {576, 0, "- SPEICHERBLOCK DEFEKT -", "- MEMORY BLOCK DEFECT -"},
    {608, 0, "- BLOCK NICHT ANSPRECHBAR -", "- BLOCK NOT ADDRESSABLE -"},
    {32767, 0, "--NOCH ZU DEFINIEREN--", "--YET TO BE DEFINED--"},
    {274, 0, "- INTERNE KASSETTE DEFEKT -", "- INTERN CASSETTE DEFECT -"},
    {768, 0, "- TASTENPUFFER VOLL -", "- KEY BUFFER FULL -"},
    {769, 0, "- FALSCHE TASTE -", "- WRONG KEY -"},
    {526, 0, "- SPEICHER IST VOLL -", "- MEMORY IS FULL -"},
    {770, 0,
     "- BITTE START/CHECK DR\x9A"
     "CKEN -",
     "- PLEASE PRESS START/CHECK -"},
    {1025, 1, "- VAR %s UNBEKANNT -", "- UNKNOWN VARIABLE %s -"},
    {1026, 0, "- VAR SPEICHER VOLL -", "- OUT OF VAR SPACE -"},
    {1027, 0, "- ERWARTE VAR -", "- VAR EXPECTED -"},
    {1028, 0, "- ZU VIELE WHILE ODER IF -", "- TOO MANY WHILES OR IFS -"},
    {1029, 0, "- WEND HIER FALSCH -", "- MISPLACED WEND -"},
    {1030, 0, "- ELSE HIER FALSCH -", "- MISPLACED ELSE -"},
    {1031, 0, "- FI HIER FALSCH -", "- MISPLACED FI -"},
    {1032, 0, "- WEND ODER FI FEHLT -", "- WEND OR FI EXPECTED -"},
    {288, 0, "- TAB LINKS VON ZEILENANFANG -", "- TAB LEFT OF LINE BEGIN -"},
    {289, 0, "- TAB ABSTAND ZU GROSS -", "- TAB MARGIN TOO LARGE -"},
    {290, 0, "- TAB-LISTE VOLL -", "- TAB-LIST FULL -"},
    {1280, 0,
     "AUFR\x9A"
     "STEN ERFOLGREICH!",
     "UPGRADE OK!"},
    {1281, 0, "CONFIG. EEPROM DEFEKT!", "CONFIG. EEPROM DEFECT!"},
    {1283, 0,
     "AUFR\x9A"
     "STEN NICHT M\x99"
     "GLICH!",
     "UPGRADE NOT POSSIBLE!"},
    {1284, 0, "MODUL SCHON BENUTZT!", "MODULE ALREADY USED!"},
    {1285, 0,
     "AUFR\x9A"
     "STMODUL DEFEKT!",
     "UPDATE MODULE DEFECT!"},
    {1286, 0, "PECH GEHABT!", "SORRY!"},
    {624, 0, "- FEHLER IN SPEICHER -", "- ERROR IN MEMORY -"},
    {672, 0, "- BLOCK NICHT VORH. -", "- NONEXISTENT BLOCK -"},
    {656, 0,
     "- SCHREIBGESCH\x9A"
     "TZT -",
     "- WRITE PROTECTED -"},
    {640, 0, "- MEMORY KASS. FEHLT -", "- MISSING MEMORY CASS -"},
    {771, 0, "- FALSCHE SYMBOLNR. -", "- WRONG SYMBOL NO. -"},
    {772, 0, "- SCALE-WERT FALSCH -", "- WRONG SCALE VALUE -"},
    {773, 0, "- DURCHMESSER FALSCH -", "- WRONG DIAMETER -"},
    {774, 0, "- TAB ABTAND IST NULL -", "- TAB MARGIN IS ZERO -"},
    {785, 0, "INIT SPEICHER", "INIT MEMORY"},
    {786, 0, "SCHREIBSCHUTZ EIN", "PROTECT MODE"},
    {787, 0, "SCHREIBSCHUTZ AUS", "UNPROTECT MODE"},
    {788, 0,
     "BEST\x8E"
     "TIGEN EIN",
     "CONFIRM MODE"},
    {789, 0,
     "L\x99"
     "SCHEN ? (ENTER)",
     "DELETE ? (ENTER)"},
    {790, 0,
     "ALLES L\x99"
     "SCHEN ? (ENTER)",
     "DELETE ALL (ENTER)"},
    {688, 0, "- SPEICHER NICHT BESCHREIBBAR! -", "- UNABLE TO WRITE TO MEMORY! -"},
    {689, 0, "FEHLER IN SPEICHERKOPF BEHOBEN ...", "ERROR IN MEMORY HEADER REPAIRED ..."},
    {690, 0, "%s SP.-FEHLER, BEHEBEN? (ENTER)", "%s MEM.-ERRORS, REPAIR ? (ENTER)"},
    {691, 0, " FEHLER IM SPEICHER BEHOBEN", " ERRORS IN MEMORY REPAIRED"},
    {692, 0, "- SPEICHER IST OK! -", "- MEMORY IS OK! - "},
    {693, 0,
     " PR\x9A"
     "FE ANWENDERSPEICHER ...",
     " CHECKING USER MEMORY ..."},
    {1536, 0, "  PLOT MODUS", "  PLOT MODE"},
    {1537, 0, "  VIEW MODUS", "  VIEW MODE"},
    {1538, 0, "  WEITER MIT PARK", "  PRESS PARK TO CONTINUE"},
    {1539, 0, "  PLOT ABGEBROCHEN", "  PLOT ABORTED"},
    {1033, 1, " VAR NAME %s SCHON BENUTZT", " VAR NAME %s ALREADY USED"},
    {kAnyOtherCode, 0, "- FEHLER -", "- ERROR -"},
};
// Codes are stored here without their 0x1000 bit: row 101 is requested as 0x1065, which is 4197.
// There is no separate catch-all row, so an unlisted cassette code shows the row of 137, and a row
// appended below that one would take over this role. The blanks inside the texts reach the result
// unchanged.
const MessageRow kCassetteMessages[] = {
    {1, 0, "D", "E"},
    {101, 1, "  SPEICHER NACH BLOCK %s SCHREIBEN ? ", "     MEMORY CASS: WRITE %s?          "},
    {102, 1, "  SPEICHER AUS BLOCK  %s LESEN ?      ", "     MEMORY CASS: READ %s?           "},
    {103, 1, " SPEICHER MIT BLOCK %s VERGLEICHEN ? ", "   MEMORY CASS: VERIFY %s ?          "},
    {104, 1,
     "     BLOCK %s SCHREIB-SCH\x9A"
     "TZEN?      ",
     "     PROTECT MEM-CASS %s?            "},
    {105, 1,
     "SCHREIBSCHUTZ F\x9A"
     "R BLOCK %s AUFHEBEN? ",
     "     WRITEPROTECT OFF %s?            "},
    {111, 1, "     BLOCK %s SCHREIBEN: ", "     MEMORY CASS: WRITE %s "},
    {112, 1, "    BLOCK %s LESEN: ", "    MEMORY CASS: READ %s "},
    {113, 1, "    BLOCK %s VERGLEICHEN: ", "    MEMORY CASS: VERIFY %s "},
    {114, 1, "  SCHREIBSCHUTZ %s EIN: ", "     MEMORY CASS: PROTECT %s "},
    {115, 1, "  SCHREIBSCHUTZ %s AUS: ", "     MEMORY CASS: UNPROTECT %s "},
    {121, 0, "IN ARBEIT", "BUSY"},
    {122, 0, "ERFOLGREICH", "READY"},
    {131, 1,
     "   BLOCK %s IST SCHREIBGESCH\x9A"
     "TZT!    ",
     "      WRITE_PROTECTED !! %s          "},
    {120, 0,
     "  ANWENDERSPEICHER \x9A"
     "BERSCHREIBEN?     ",
     "  OVERWRITE INTERNAL MEMORY ?         "},
    {123, 1, " FEHLER IN BLOCK %s - WEITER ?    ", " ERRORS IN BLOCK %s - CONTINUE ?  "},
    {124, 0, " FEHLER IN ANW.-SPEICHER - WEITER ?", " ERRORS IN MEMORY - CONTINUE ?       "},
    {132, 1, "  BLOCK %s KANN NICHT GELESEN WERDEN ", "    ERROR READING BLOCK %s           "},
    {133, 1, "    SCHREIBFEHLER BLOCK %s           ", "    ERROR WRITING BLOCK %s           "},
    {134, 0, "    KASSETTE HAT NUR 4K PRO BLOCK  ", "    CASSETTE HAS ONLY 4K PER BLOCK "},
    {138, 1,
     " BLOCK %s SCH\x9A"
     "TZEN NICHT M\x99"
     "GLICH ",
     " PROTECT BLOCK %s NOT POSSIBLE   "},
    {137, 1, "  BLOCK %s UND SPEICHER UNGLEICH !!   ", " BLOCK %s AND MEMORY NOT IDENTICAL !! "},
};

// Takes the table by reference so that N comes from the array itself, and the fallback follows the
// table when rows are added. If a code stood in a table twice, the first row would win.
template <size_t N> const MessageRow& Find(const MessageRow (&table)[N], uint32_t code) {
    for (const MessageRow& row : table)
        if (row.code == code)
            return row;
    // Cannot run out of bounds, since an array has at least one row.
    return table[N - 1];
}

} // namespace

// Copies the text, so the caller's buffer may go away before the message is built. An index
// outside 1 to 3 is ignored, and setting the same index again replaces the earlier text.
void MessageTexts::SetArgument(int index, std::string_view text) {
    if (index >= 1 && index <= 3)
        arguments_[index - 1] = text;
}

// The reference points at a member: the next call on the same object changes the text behind it,
// so a caller that needs two messages at once has to copy the first.
const std::string& MessageTexts::BuildMessage(uint16_t code) {
    // 0x7FFF has the cassette bit set but belongs to the main table, hence the exception. Just
    // that one bit is removed for the cassette search, so any other high bit stays in the code and
    // leads to the fallback row: 0x1079 finds row 121, while 0x3079 becomes 0x2079 and finds none.
    const MessageRow& row = (code & 0x1000) && code != 0x7FFF
                                ? Find(kCassetteMessages, code & ~0x1000u)
                                : Find(kMainMessages, code);
    // The language is read at each build, so a change takes effect with the next message.
    std::string_view source = language == MessageLanguage::German ? row.german : row.english;
    text_.clear();
    // A place beyond the row's argument count (one row has such a place) stays empty rather
    // than showing the placeholder.
    int next = 0;
    // Walks the table text, not the result, so a "%s" inside an argument is shown as it stands and
    // is not filled in turn.
    for (size_t i = 0; i < source.size(); ++i) {
        // The length test keeps the look at the following character inside the text; a percent
        // sign without an s behind it is copied like any other character.
        if (source[i] == '%' && i + 1 < source.size() && source[i + 1] == 's') {
            // The second test guards the array of three arguments, whatever count a row states.
            if (next < row.arguments && next < 3)
                text_ += arguments_[next];
            // Counts the place even if nothing was put in, so later places keep their own
            // argument.
            ++next;
            // Skips the s; the loop's own step then passes the percent sign's place.
            ++i;
        } else {
            text_ += source[i];
        }
    }
    // Runs for messages without places too, so an unused argument cannot turn up in a later
    // message.
    for (std::string& a : arguments_)
        a.clear();
    return text_;
}

} // namespace penwork
