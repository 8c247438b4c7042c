#pragma once

// Name and Description of a frame, stencil or template: the only meta values these write, in
// their own records (binary: two terminated texts; XML: "Name" and "Description", each only when
// not empty).

class TDBinaryReader;
class TDBinaryWriter;
class TDMetaInformation;
class TDXmlReader;
class TDXmlWriter;

// A new meta information holding the Name (bounded to 256) and Description (to 100) read.
TDMetaInformation* ReadNameAndDescription(TDBinaryReader& reader);
TDMetaInformation* ReadNameAndDescription(TDXmlReader& reader);
// Empty texts for a null meta information.
void WriteNameAndDescription(TDBinaryWriter& writer, const TDMetaInformation* meta);
void WriteNameAndDescription(TDXmlWriter& writer, const TDMetaInformation* meta);
