#include "vector/geometry/name_tables.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "platform/text/ascii_case.h"

namespace {

struct TDNameRow {
    int8_t value;
    const char* name;
};

template <size_t N>
void EnumRows(const TDNameRow (&rows)[N], TDEnumNameCallback callback, void* userData) {
    if (!callback)
        return;
    for (const TDNameRow& row : rows)
        callback(row.value, row.name, userData);
}

constexpr TDNameRow kElementOrder[] = {
    {-1, "Undefined"},        {0, "LeftRight-TopDown"},  {1, "LeftRight-BottomUp"},
    {2, "RightLeft-TopDown"}, {3, "RightLeft-BottomUp"}, {4, "TopDown-LeftRight"},
    {5, "TopDown-RightLeft"}, {6, "BottomUp-LeftRight"}, {7, "BottomUp-RightLeft"},
};
constexpr TDNameRow kOrientation[] = {
    {-1, "Undefined"}, {0, "0"}, {1, "90"}, {2, "180"}, {3, "270"},
};
constexpr TDNameRow kHorizontalAlign[] = {
    {0, "Undefined"},
    {1, "Left"},
    {2, "Center"},
    {3, "Right"},
};
constexpr TDNameRow kVerticalAlign[] = {
    {0, "Undefined"},
    {1, "Top"},
    {2, "Middle"},
    {3, "Bottom"},
};
constexpr TDNameRow kConturPointKind[] = {
    {1, "Line"},
    {2, "QSpline"},
};
constexpr TDNameRow kVecObjectType[] = {
    {0, "Undefined"},   {1, "Line"},    {2, "Ellipse"},     {3, "Polygon"},
    {4, "PolygonArea"}, {5, "BSpline"}, {6, "BezierCurve"}, {7, "Text"},
    {8, "FrameText"},   {9, "Group"},   {10, "Polycurve"},  {11, "PolycurveArea"},
};
constexpr TDNameRow kTextJustification[] = {
    {-1, "Undefined"},
    {0, "Left"},
    {1, "Center"},
    {2, "Right"},
};
constexpr TDNameRow kTextVerticalAlignment[] = {
    {-1, "Undefined"},
    {0, "Top"},
    {1, "Center"},
    {2, "Bottom"},
};
constexpr TDNameRow kOutputDeviceKind[] = {
    {-1, "Undefined"},
    {0, "Printer"},
    {1, "Engraver"},
    {2, "Plotter"},
};
constexpr TDNameRow kDeviceModel[] = {
    {-1, "None"},          {0, "Roland-DXY-1150"},
    {1, "Mutoh-IP-220"},   {2, "Roland-CS-20-Rotated"},
    {3, "Roland-CS-20"},   {10, "Isel-CPM-3020"},
    {11, "Isel-EP-1090"},  {12, "Isel-CPM-2018"},
    {13, "Isel-CPM-3040"}, {0, "Default-Plotter"},
    {14, "QP770-A3"},
};

// The state of one lookup, handed to the callback.
struct TDNameSearch {
    int8_t value;
    const char* name;
};

} // namespace

void EnumElementOrderNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kElementOrder, callback, userData);
}
void EnumOrientationNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kOrientation, callback, userData);
}
void EnumHorizontalAlignNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kHorizontalAlign, callback, userData);
}
void EnumVerticalAlignNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kVerticalAlign, callback, userData);
}
void EnumConturPointKindNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kConturPointKind, callback, userData);
}
void EnumVecObjectTypeNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kVecObjectType, callback, userData);
}
void EnumTextJustificationNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kTextJustification, callback, userData);
}
void EnumTextVerticalAlignmentNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kTextVerticalAlignment, callback, userData);
}
void EnumOutputDeviceKindNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kOutputDeviceKind, callback, userData);
}
void EnumDeviceModelNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kDeviceModel, callback, userData);
}

const char* GetEnumName(TDEnumNameRoutine table, int8_t value) {
    TDNameSearch search{value, nullptr};
    if (table)
        table(
            [](int8_t rowValue, const char* rowName, void* user) {
                auto* s = static_cast<TDNameSearch*>(user);
                if (rowValue == s->value)
                    s->name = rowName;
            },
            &search);
    return search.name;
}

int8_t FindEnumValue(TDEnumNameRoutine table, const char* name, int8_t defaultValue) {
    TDNameSearch search{defaultValue, name};
    if (table && name)
        table(
            [](int8_t rowValue, const char* rowName, void* user) {
                auto* s = static_cast<TDNameSearch*>(user);
                if (platform::AsciiEqualNoCase(rowName, s->name))
                    s->value = rowValue;
            },
            &search);
    return search.value;
}

void WriteEnumAttribute(TDEnumNameRoutine table, TDXmlWriter& writer, const char* element,
                        int8_t value) {
    const char* name = GetEnumName(table, value);
    writer.WriteText(element, name ? name : "");
}

int8_t ReadEnumAttribute(TDEnumNameRoutine table, TDXmlReader& reader, const char* element,
                         int8_t defaultValue) {
    return FindEnumValue(table, reader.GetElementText(element), defaultValue);
}

void WriteEnumInt(TDBinaryWriter& writer, int8_t value) {
    writer.WriteInt(int32_t(value));
}

int8_t ReadEnumInt(TDBinaryReader& reader) {
    return int8_t(uint8_t(uint32_t(reader.ReadInt()) & 0xFF));
}

#define PTL_DEFINE_ENUM_LOOKUPS(T)                                                                 \
    const char* Get##T##Name(int8_t value) {                                                       \
        return GetEnumName(Enum##T##Names, value);                                                 \
    }                                                                                              \
    int8_t Find##T(const char* name, int8_t defaultValue) {                                        \
        return FindEnumValue(Enum##T##Names, name, defaultValue);                                  \
    }                                                                                              \
    void Write##T##Attribute(TDXmlWriter& writer, const char* element, int8_t value) {             \
        WriteEnumAttribute(Enum##T##Names, writer, element, value);                                \
    }                                                                                              \
    int8_t Read##T##Attribute(TDXmlReader& reader, const char* element, int8_t defaultValue) {     \
        return ReadEnumAttribute(Enum##T##Names, reader, element, defaultValue);                   \
    }                                                                                              \
    void Write##T##Int(TDBinaryWriter& writer, int8_t value) {                                     \
        WriteEnumInt(writer, value);                                                               \
    }                                                                                              \
    int8_t Read##T##Int(TDBinaryReader& reader) {                                                  \
        return ReadEnumInt(reader);                                                                \
    }

PTL_DEFINE_ENUM_LOOKUPS(ElementOrder)
PTL_DEFINE_ENUM_LOOKUPS(Orientation)
PTL_DEFINE_ENUM_LOOKUPS(HorizontalAlign)
PTL_DEFINE_ENUM_LOOKUPS(VerticalAlign)
PTL_DEFINE_ENUM_LOOKUPS(ConturPointKind)
PTL_DEFINE_ENUM_LOOKUPS(VecObjectType)
PTL_DEFINE_ENUM_LOOKUPS(TextJustification)
PTL_DEFINE_ENUM_LOOKUPS(TextVerticalAlignment)
PTL_DEFINE_ENUM_LOOKUPS(OutputDeviceKind)
PTL_DEFINE_ENUM_LOOKUPS(DeviceModel)
