#pragma once

// Content collections opened from their files and poured into the document they name: the
// collection is loaded, its target found in the system template folder (or given by the
// caller), and its carriers' contents copied into the marking's carriers or the strip's blocks.

#include "foundation/documents/document_file.h"

#include <cstdint>
#include <memory>
#include <string>

class TDAbstractFactory;
class TDBaseDocument;
class TDContentCollection;
class TDMarking;
class TDPtlObjectFactory;
class TDStrip;

// Reads the collection file. Null on failure, with the reader's result code. Its default text
// attributes, which its texts start from, are the marking text defaults of the main interface
// given (none: the reader's own).
std::unique_ptr<TDContentCollection> LoadContentCollection(const char* path, int* code,
                                                           TDDataMainInterface* main = nullptr);
// The XML file read as the class of the tag (0: the collection's); null when the object is of
// another class (code kDocumentNoMagic) or the read failed.
std::unique_ptr<TDContentCollection> ReadContentCollectionFile(const char* path, uint32_t tag,
                                                               DocumentFileInfo* info, int* code,
                                                               TDDataMainInterface* main = nullptr);
uint32_t GetContentCollectionTag(TDPtlObjectFactory* factory);

// True when the collection exists and names a document.
bool HasCollectionTarget(const TDContentCollection* collection);

enum CollectionTargetResult : int {
    kCollectionNoTarget = 0,
    kCollectionTargetFound = 1,
    // The name leads out of the template folder: "..", an absolute path, or a link.
    kCollectionTargetRefused = 2,
};
// The path of the named document: the "SysTemplateDir" preference ("SysLib" below the program's
// folder when it is empty), "/" and the file name, resolved inside that folder only (a "\" in
// the name counts as a folder separator).
CollectionTargetResult ResolveCollectionTarget(const TDContentCollection* collection,
                                               std::string* path);
// The same as a new heap text (StrDupA) that the caller frees; null without target or when the
// name is refused.
char* GetCollectionTargetPath(const TDContentCollection* collection);
// The kind of the target file; the shared empty kind without (or with a refused) target.
DocumentKind DetectCollectionTargetKind(const TDContentCollection* collection);

// Strips (kinds 0, 1, 2) and markings (kind 3); false for any other document or no collection.
bool ApplyContentCollection(const TDContentCollection* collection, TDBaseDocument* document);
// The meta information, then carrier i of the collection into the i-th carrier of the marking
// and its content j into the j-th place of that carrier, while both last. True with both.
bool ApplyContentCollectionToMarking(const TDContentCollection* collection, TDMarking* marking);
// The meta information, then carrier i into the i-th block, its contents into the block's cells
// in reading order; where a carrier holds more contents than its block has cells, a copy of the
// block with emptied contents is appended to the strip and the contents go on in it. True with
// both (a block without cells takes none of its carrier's contents).
bool ApplyContentCollectionToStrip(const TDContentCollection* collection, TDStrip* strip);
