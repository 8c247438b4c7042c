#pragma once

// The names under which the one-byte enumerations of the vector and marking models are written
// in XML. Each table is an enumeration routine that hands every row (value, name) to a callback
// in its fixed order; the lookups are built on the routines:
//   value to name: the name of the last row with that value, null when none;
//   name to value: the value of the last row whose name equals the text ignoring ASCII case, the
//                  caller's default when none does or the text is missing;
//   binary: an int32 (the signed byte widened), read back cut to its low byte.

#include <cstdint>

class TDBinaryReader;
class TDBinaryWriter;
class TDXmlReader;
class TDXmlWriter;

using TDEnumNameCallback = void (*)(int8_t value, const char* name, void* userData);
using TDEnumNameRoutine = void (*)(TDEnumNameCallback callback, void* userData);

// Vector object types.
enum TDVecObjectType : uint8_t {
    kVecUndefined = 0,
    kVecLine = 1,
    kVecEllipse = 2,
    kVecPolygon = 3,
    kVecPolygonArea = 4,
    kVecBSpline = 5,
    kVecBezierCurve = 6,
    kVecText = 7,
    kVecFrameText = 8,
    kVecGroup = 9,
    kVecPolycurve = 10,
    kVecPolycurveArea = 11,
};

void EnumElementOrderNames(TDEnumNameCallback callback, void* userData);
void EnumOrientationNames(TDEnumNameCallback callback, void* userData);
void EnumHorizontalAlignNames(TDEnumNameCallback callback, void* userData);
void EnumVerticalAlignNames(TDEnumNameCallback callback, void* userData);
void EnumConturPointKindNames(TDEnumNameCallback callback, void* userData);
void EnumVecObjectTypeNames(TDEnumNameCallback callback, void* userData);
void EnumTextJustificationNames(TDEnumNameCallback callback, void* userData);
void EnumTextVerticalAlignmentNames(TDEnumNameCallback callback, void* userData);
void EnumOutputDeviceKindNames(TDEnumNameCallback callback, void* userData);
void EnumDeviceModelNames(TDEnumNameCallback callback, void* userData);

// The lookups of any table.
const char* GetEnumName(TDEnumNameRoutine table, int8_t value);
int8_t FindEnumValue(TDEnumNameRoutine table, const char* name, int8_t defaultValue);
// The element with the value's name as its text (empty text for a value without a name).
void WriteEnumAttribute(TDEnumNameRoutine table, TDXmlWriter& writer, const char* element,
                        int8_t value);
int8_t ReadEnumAttribute(TDEnumNameRoutine table, TDXmlReader& reader, const char* element,
                         int8_t defaultValue);
void WriteEnumInt(TDBinaryWriter& writer, int8_t value);
int8_t ReadEnumInt(TDBinaryReader& reader);

// The named lookups of each table: Get<T>Name, Find<T>, Write<T>Attribute, Read<T>Attribute,
// Write<T>Int and Read<T>Int.
#define PTL_DECLARE_ENUM_LOOKUPS(T)                                                                \
    const char* Get##T##Name(int8_t value);                                                        \
    int8_t Find##T(const char* name, int8_t defaultValue);                                         \
    void Write##T##Attribute(TDXmlWriter& writer, const char* element, int8_t value);              \
    int8_t Read##T##Attribute(TDXmlReader& reader, const char* element, int8_t defaultValue);      \
    void Write##T##Int(TDBinaryWriter& writer, int8_t value);                                      \
    int8_t Read##T##Int(TDBinaryReader& reader);

PTL_DECLARE_ENUM_LOOKUPS(ElementOrder)
PTL_DECLARE_ENUM_LOOKUPS(Orientation)
PTL_DECLARE_ENUM_LOOKUPS(HorizontalAlign)
PTL_DECLARE_ENUM_LOOKUPS(VerticalAlign)
PTL_DECLARE_ENUM_LOOKUPS(ConturPointKind)
PTL_DECLARE_ENUM_LOOKUPS(VecObjectType)
PTL_DECLARE_ENUM_LOOKUPS(TextJustification)
PTL_DECLARE_ENUM_LOOKUPS(TextVerticalAlignment)
PTL_DECLARE_ENUM_LOOKUPS(OutputDeviceKind)
PTL_DECLARE_ENUM_LOOKUPS(DeviceModel)

#undef PTL_DECLARE_ENUM_LOOKUPS
