// Content-collection files as the main window opens them: loaded, their target resolved inside
// the template folder, and their carriers poured into a marking and into a label strip (each with
// fewer places than a collection usually brings, so that appended copies are made too).

#include "fontconfig_leaks.h"
#include "fuzz_input_file.h"
#include "fuzz_run_folder.h"

#include "sample_marking.h"
#include "strip_test_support.h"

#include "foundation/text/text_heap.h"
#include "marking/collections/content_collection.h"
#include "marking/collections/content_collection_apply.h"
#include "platform/settings/registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Settings of this run only: the template folder is the preference's default.
    const std::string& folder = FuzzRunFolder();
    std::filesystem::create_directories(folder + "/user");
    std::filesystem::create_directories(folder + "/machine");
    platform::SetRegistryFolders(folder + "/user", folder + "/machine");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int code = -1;
    const std::unique_ptr<TDContentCollection> collection =
        LoadContentCollection(FuzzInputFile(data, size).c_str(), &code);
    if (!collection)
        return 0;
    std::string target;
    ResolveCollectionTarget(collection.get(), &target);
    char* path = GetCollectionTargetPath(collection.get());
    StrFreeA(&path);
    DetectCollectionTargetKind(collection.get());

    std::unique_ptr<TDMarking> marking = test_support::MarkingOf({{2, 1}, {3}}, 2);
    ApplyContentCollection(collection.get(), marking.get());
    TDLabelStrip strip;
    strip.InsertBlock(test_support::MakeBlock(strip, {{4000, {5000, 5000}}}), -1);
    strip.InsertBlock(test_support::MakeBlock(strip, {{4000, {6000}}, {4000, {}}}), -1);
    ApplyContentCollection(collection.get(), &strip);
    return 0;
}
