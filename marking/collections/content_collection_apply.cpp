/*
 * Loads a content collection from an XML file, works out the path of the document it names, and
 * copies its contents into a marking or a strip. ResolveCollectionTarget decides about the path,
 * and the functions that return a path or a document kind build on its answer. The apply functions
 * don't use that path: they take a document that the caller already holds and choose the walk by
 * its kind. Contents are matched by position alone, carrier by carrier, and a walk that ends early
 * still counts as success.
 */
#include "marking/collections/content_collection_apply.h"

#include "foundation/documents/meta_information.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/program/preferences.h"
#include "foundation/program/program_folders.h"
#include "foundation/text/text_heap.h"
#include "marking/collections/content_collection.h"
#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_carrier.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_block.h"
#include "marking/strips/strip_cell.h"
#include "marking/strips/strip_iterators.h"
#include "marking/walks/marking_iterators.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

void SetCode(int* code, int value) {
    if (code)
        *code = value;
}

// The resolved form of an existing path; empty when it cannot be resolved.
std::string RealPath(const std::string& path) {
    // Given a null buffer, realpath allocates its result with malloc, so free has to release it.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// Expects two resolved paths and a folder that is not empty, since back() is called on it. The "/"
// added before the prefix test makes "/lib/sys" hold "/lib/sys/a" but not "/lib/sysold/a".
bool IsInside(const std::string& resolved, const std::string& folder) {
    if (resolved == folder)
        return true;
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return resolved.compare(0, prefix.size(), prefix) == 0;
}

// The name as a relative path below a folder: separators of either kind, no "..", no root, no
// drive. Empty when it is none.
std::string RelativeName(const char* name) {
    std::string relative(name);
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    if (relative.empty() || relative[0] == '/')
        return std::string();
    // Refuses "C:/x" as well as "C:x".
    if (relative.size() >= 2 && relative[1] == ':' &&
        ((relative[0] >= 'A' && relative[0] <= 'Z') || (relative[0] >= 'a' && relative[0] <= 'z')))
        return std::string();
    size_t start = 0;
    // Checks the name one segment at a time. In "a/../b" the second segment runs from 2 to 4 and
    // is "..", so the name is refused, while "a..b" is a single segment and passes. After a
    // trailing "/" the last segment is empty, which is harmless, and start then passes the size
    // and ends the loop.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        if (relative.compare(start, end - start, "..") == 0 && end - start == 2)
            return std::string();
        start = end + 1;
    }
    return relative;
}

// The folder targets resolve in, without trailing "/": the "SysTemplateDir" preference, or when
// it is empty the system library the program ships (an unset preference never opens the whole
// file system).
std::string TemplateFolder() {
    std::string folder = ReadPrefSysTemplateDir();
    if (folder.empty())
        folder = ProgramRoot(TDProgramRoot::SystemLibrary, folder);
    // The size test leaves a lone "/" standing.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The order of carrier places in a walk: page, space, stencil.
int CompareCarrierPlace(const TDMarkingDescriptor& a, const TDMarkingDescriptor& b) {
    // A later index counts only when the earlier ones are equal: page 0, space 2 comes before page
    // 1, space 0.
    if (a.PageIndex != b.PageIndex)
        return a.PageIndex < b.PageIndex ? -1 : 1;
    if (a.SpaceIndex != b.SpaceIndex)
        return a.SpaceIndex < b.SpaceIndex ? -1 : 1;
    if (a.StencilIndex != b.StencilIndex)
        return a.StencilIndex < b.StencilIndex ? -1 : 1;
    return 0;
}

} // namespace

std::unique_ptr<TDContentCollection> LoadContentCollection(const char* path, int* code,
                                                           TDDataMainInterface* main) {
    return ReadContentCollectionFile(path, TDContentCollection::kClassTag, nullptr, code, main);
}

std::unique_ptr<TDContentCollection> ReadContentCollectionFile(const char* path, uint32_t tag,
                                                               DocumentFileInfo* info, int* code,
                                                               TDDataMainInterface* main) {
    if (tag == 0)
        tag = GetContentCollectionTag(TDPtlObjectFactory::GetInstance());
    std::unique_ptr<TDAbstractReadable> object = ReadXmlDocumentFile(tag, path, info, code, main);
    // An object of another class is deleted on return, as the pointer still owns it here.
    if (object && !dynamic_cast<TDContentCollection*>(object.get())) {
        SetCode(code, kDocumentNoMagic);
        return nullptr;
    }
    // The cast is known to succeed for an object that gets this far, so release() loses nothing.
    // After a failed read the pointer is null and stays null, with the code as the reader left it.
    return std::unique_ptr<TDContentCollection>(
        dynamic_cast<TDContentCollection*>(object.release()));
}

uint32_t GetContentCollectionTag(TDPtlObjectFactory* factory) {
    return factory ? factory->GetClassTagOfType(typeid(TDContentCollection)) : 0;
}

bool HasCollectionTarget(const TDContentCollection* collection) {
    return collection && collection->GetUsingDocument() && collection->GetUsingDocument()[0];
}

CollectionTargetResult ResolveCollectionTarget(const TDContentCollection* collection,
                                               std::string* path) {
    if (!HasCollectionTarget(collection))
        return kCollectionNoTarget;
    const std::string relative = RelativeName(collection->GetUsingDocument());
    if (relative.empty())
        return kCollectionTargetRefused;
    const std::string folder = TemplateFolder();
    if (folder.empty())
        return kCollectionTargetRefused;
    const std::string target = folder + "/" + relative;
    // A link on the way may lead elsewhere: the part of the path that exists must resolve
    // inside the folder.
    const std::string realFolder = RealPath(folder);
    if (!realFolder.empty()) {
        std::string existing = target;
        std::string resolved = RealPath(existing);
        // Cuts segments off the end until the rest resolves, because the target itself need not
        // exist. With folder "/lib" and target "/lib/a/b.xml", a missing file leaves "/lib/a" to
        // be tested; if that is missing too, the cut at position 4 leaves "/lib". The cutting
        // never goes above the folder.
        while (resolved.empty() && existing.size() > folder.size()) {
            const size_t slash = existing.rfind('/');
            if (slash == std::string::npos || slash < folder.size())
                break;
            existing.erase(slash);
            resolved = RealPath(existing.empty() ? "/" : existing);
        }
        if (!resolved.empty() && !IsInside(resolved, realFolder))
            return kCollectionTargetRefused;
    }
    // The path is written only on success, and a caller that wants just the result may pass null.
    // Success speaks for the name and does not mean that the file exists.
    if (path)
        *path = target;
    return kCollectionTargetFound;
}

char* GetCollectionTargetPath(const TDContentCollection* collection) {
    std::string path;
    return ResolveCollectionTarget(collection, &path) == kCollectionTargetFound
               ? StrDupA(path.c_str())
               : nullptr;
}

DocumentKind DetectCollectionTargetKind(const TDContentCollection* collection) {
    std::string path;
    if (ResolveCollectionTarget(collection, &path) != kCollectionTargetFound)
        return InitEmptyDocumentKind();
    return DetectDocumentKind(path.c_str());
}

bool ApplyContentCollection(const TDContentCollection* collection, TDBaseDocument* document) {
    if (!collection || !document)
        return false;
    // The kind chooses the cast. Should the object not be of the class its kind suggests,
    // dynamic_cast gives null and the called function returns false.
    if (document->IsKind(kDocumentContinuousStrip) || document->IsKind(kDocumentLabelStrip) ||
        document->IsKind(2))
        return ApplyContentCollectionToStrip(collection, dynamic_cast<TDStrip*>(document));
    if (document->IsKind(kDocumentMarking))
        return ApplyContentCollectionToMarking(collection, dynamic_cast<TDMarking*>(document));
    return false;
}

bool ApplyContentCollectionToMarking(const TDContentCollection* collection, TDMarking* marking) {
    if (!collection || !marking)
        return false;
    // Without meta information on either side the marking keeps what it has, and the contents are
    // still applied.
    if (collection->GetMetaInformation() && marking->GetMetaInformation())
        marking->GetMetaInformation()->Assign(*collection->GetMetaInformation());
    const TDMarkingCarrierArray* carriers = collection->GetCarriers();
    const int count = carriers ? carriers->GetCount() : 0;
    // Both walks run in the same order, so the places of each carrier follow one another in the
    // walk of all places, and one pass over it serves every carrier.
    TDMarkingCarrierIterator2 targets(marking);
    TDMarkingContentIterator2 places(nullptr, static_cast<TDBaseDocument*>(marking));
    bool more = places.Next();
    // The count is tested first, so the target walk does not advance once the carriers are used
    // up.
    for (int i = 0; i < count && targets.Next(); ++i) {
        const TDMarkingDescriptor2 target = targets.Current();
        // Skips places that lie before this carrier. If the walk already stands beyond it, as for
        // a carrier without places, nothing moves and the place waits for a later carrier.
        while (more && CompareCarrierPlace(places.Current(), target) < 0)
            more = places.Next();
        const TDMarkingCarrier* source = carriers->GetItem(i);
        const int n = source ? source->GetContentCount() : 0;
        // Passes over every place of the carrier, even those that get nothing, so that the next
        // carrier starts at its own first place. With three places and two contents the third
        // place keeps its content; with two places and three contents the third content is
        // dropped.
        for (int j = 0; more && CompareCarrierPlace(places.Current(), target) == 0; ++j) {
            const TDMarkingDescriptor2 place = places.Current();
            if (j < n && place.Content)
                place.Content->Assign(source->GetContent(j));
            more = places.Next();
        }
    }
    return true;
}

bool ApplyContentCollectionToStrip(const TDContentCollection* collection, TDStrip* strip) {
    if (!collection || !strip)
        return false;
    if (collection->GetMetaInformation() && strip->GetMetaInformation())
        strip->GetMetaInformation()->Assign(*collection->GetMetaInformation());
    const TDMarkingCarrierArray* carriers = collection->GetCarriers();
    const int count = carriers ? carriers->GetCount() : 0;
    TDStripBlockIterator blocks(strip, kCellsAll);
    for (int i = 0; i < count && blocks.Next(); ++i) {
        const TDMarkingCarrier* source = carriers->GetItem(i);
        TDStripBlock* block = blocks.Current().Block;
        // The block walk has already advanced, so an empty carrier entry uses up its block and
        // leaves it unchanged.
        if (!source)
            continue;
        std::unique_ptr<TDStripCellIterator> cells(TDStripCellIterator::CreateForBlock(block));
        for (int j = 0; j < source->GetContentCount(); ++j) {
            // Tested before the step to the next cell, so a copy is made only when another content
            // is waiting. Five contents for a block of two cells fill it at j = 0 and 1, a first
            // copy at 2 and 3, and a second copy at 4. The count test keeps a block without cells
            // out of here.
            if (cells->GetCount() > 0 && cells->IsLast()) {
                // The block is full: the rest goes on in a copy of it with emptied contents.
                TDStripBlock* copy = TDStripBlock::Clone(cells->Current().Block, strip);
                if (!copy)
                    break;
                // The copied block has just been filled; without this, cells left over in the last
                // copy would repeat earlier contents.
                copy->ClearContents();
                const int32_t index = strip->InsertBlock(copy, -1);
                if (index < 0)
                    break;
                // From here on the cells are those of the appended block, which is also the one
                // that the next copy is made from.
                cells.reset(TDStripCellIterator::CreateForBlock(strip->GetBlock(index)));
            }
            if (!cells->Next())
                break; // a block without cells
            // A place without a cell still uses up content j.
            if (TDStripCell* cell = cells->Current().Cell)
                cell->SetContent(source->GetContent(j));
        }
    }
    return true;
}
