/*
 * Feeds content collection files to the main window and checks where their texts end up. The
 * fixture takes the place of the document windows: its open and active callbacks hand out a target
 * function, and the window calls that function with a pour. The target notes its document just
 * before the pour fills it, and the changed callback then logs that note, so a test sees both
 * which document was filled and that the change was announced. Hooks catch message boxes and
 * beeps, which lets failures be counted without a user.
 */
#include "mainwin/window/frm_main.h"

#include "../marking/sample_marking.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/message_box.h"
#include "isolated_settings.h"
#include "platform/input/system_beep.h"
#include "platform/settings/registry.h"
#include "qt_app.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// A collection file naming the target (none for null) with one carrier of two texts.
std::string CollectionXml(const char* target) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContentCollection>\n";
    // The name goes into the attribute unescaped, so it must hold no quote, ampersand or angle
    // bracket.
    if (target)
        xml += std::string("<UsingDocument FileName=\"") + target + "\"/>\n";
    xml += "<MetaInfo><OrderNumber>4711</OrderNumber></MetaInfo><MarkingCarriers>"
           "<MarkingCarrier><Contents>"
           "<Content><Type>Text</Type><TextContent><String>X1</String></TextContent></Content>"
           "<Content><Type>Text</Type><TextContent><String>X2</String></TextContent></Content>"
           "</Contents></MarkingCarrier></MarkingCarriers></ContentCollection>\n";
    return xml;
}

class MainWindowCollections : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        // The isolated settings come before the template folder is written and the window is made,
        // since both work with the settings.
        isolated_.emplace();
        WritePrefSysTemplateDir(templates_.path());
        SetMessageBoxHook([this](const MessageBoxRequest& request) {
            std::string text;
            // Each UTF-16 unit outside ASCII becomes one "?", so messages can be compared as plain
            // strings.
            for (char16_t c : request.text)
                text += c < 0x80 ? char(c) : '?';
            boxes_.push_back(text);
            return IDOK;
        });
        oldBeep_ = platform::SetBeepHook(&OnBeep);
        // The counter is static and keeps its value from one test to the next unless it is reset
        // here.
        beeps_ = 0;
        window_ = std::make_unique<TfrmMain>();
        window_->SetOpenDocumentHook([this](const std::string& path) { opened_.push_back(path); });
        TfrmMain::CollectionTargets targets;
        targets.open = [this](const std::string& path, const DocumentKind& kind) {
            targetPaths_.push_back(path);
            // Whatever path is asked for, the fixture's own marking is handed out, so the file
            // itself is not read here.
            EXPECT_EQ(kind.tag, MakeClassTag("mark"));
            return Target(marking_.get());
        };
        // Reads active_ at the time of the call, so a test can still set it after SetUp.
        targets.active = [this] { return Target(active_); };
        targets.changed = [this] { changed_.push_back(poured_); };
        window_->SetCollectionTargets(targets);
    }
    void TearDown() override {
        // The window goes first because its callbacks capture the fixture, and while the hooks
        // still catch a box or beep raised as it closes.
        window_.reset();
        platform::SetBeepHook(oldBeep_);
        SetMessageBoxHook(nullptr);
        isolated_.reset();
    }

    std::string Write(const std::string& folder, const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static void OnBeep(uint32_t) { ++beeps_; }

    std::optional<IsolatedSettings> isolated_;
    TempFolder templates_;
    TempFolder files_;
    platform::BeepHook oldBeep_ = nullptr;
    static inline int beeps_ = 0;
    std::unique_ptr<TfrmMain> window_;
    // The document as a collection's target, remembering the last one poured into.
    TDCollectionTarget Target(TDBaseDocument* document) {
        // An empty target tells the window that there is no document to fill.
        if (!document)
            return {};
        return [this, document](const TDCollectionPour& pour) {
            poured_ = document;
            return pour(*document);
        };
    }
    TDBaseDocument* poured_ = nullptr;
    std::unique_ptr<TDMarking> marking_ = MarkingOf({{2}}, 1);
    TDBaseDocument* active_ = nullptr;
    std::vector<std::string> opened_;
    std::vector<std::string> targetPaths_;
    std::vector<TDBaseDocument*> changed_;
    std::vector<std::string> boxes_;
};

TEST_F(MainWindowCollections, ACollectionWithoutTargetFillsTheActiveDocument) {
    active_ = marking_.get();
    const std::string path = Write(files_.path(), "fill.xml", CollectionXml(nullptr));
    // The collection takes the ordinary way of opening a file; the window itself has to tell it
    // from a document.
    window_->OpenDocument(path);
    EXPECT_TRUE(opened_.empty()); // no window of its own
    EXPECT_TRUE(targetPaths_.empty());
    EXPECT_EQ(TextAt(*marking_, 0, 0, 0, 0), "X1");
    EXPECT_EQ(TextAt(*marking_, 0, 0, 0, 1), "X2");
    EXPECT_STREQ(marking_->GetMetaInformation()->OrderNumber, "4711");
    ASSERT_EQ(changed_.size(), 1u);
    EXPECT_EQ(changed_[0], marking_.get());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(beeps_, 0);
}

TEST_F(MainWindowCollections, ANamedTargetOpensFromTheTemplateFolder) {
    // The target has to exist in the template folder: the failure test below shows that a missing
    // one is never asked for.
    ASSERT_TRUE(SaveDocumentXml((templates_.path() + "/target.lqcx").c_str(), marking_.get()));
    const std::string path = Write(files_.path(), "named.xml", CollectionXml("target.lqcx"));
    EXPECT_TRUE(window_->ApplyContentCollectionFile(path));
    ASSERT_EQ(targetPaths_.size(), 1u);
    EXPECT_EQ(targetPaths_[0], templates_.path() + "/target.lqcx");
    EXPECT_EQ(TextAt(*marking_, 0, 0, 0, 1), "X2");
    EXPECT_EQ(changed_.size(), 1u);
}

TEST_F(MainWindowCollections, FailuresBeepAndSaySoAndChangeNothing) {
    struct Case {
        const char* name;
        std::string text;
        const char* message; // the start of the box's text; "%s" stands for the file's path
    };
    // In order: elements left unclosed, a name leading out of the template folder, an absolute
    // name, a name the folder does not hold, and no name while active_ is null.
    const std::vector<Case> cases = {
        {"damaged.xml", "<ContentCollection><MarkingCarriers>", "File: %s\n\nThe file is damaged"},
        {"outside.xml", CollectionXml("../target.lqcx"), "The file \"%s\" cannot be opened."},
        {"absolute.xml", CollectionXml("/etc/passwd"), "The file \"%s\" cannot be opened."},
        {"missing.xml", CollectionXml("missing.lqcx"), "The file \"%s\" cannot be opened."},
        {"noactive.xml", CollectionXml(nullptr), "The file \"%s\" cannot be opened."},
    };
    for (const Case& c : cases) {
        // Boxes and beeps are counted for each case, while targetPaths_ and changed_ pile up, so
        // the checks after the loop cover all the cases.
        boxes_.clear();
        beeps_ = 0;
        const std::string path = Write(files_.path(), c.name, c.text);
        EXPECT_FALSE(window_->ApplyContentCollectionFile(path)) << c.name;
        EXPECT_EQ(beeps_, 1) << c.name;
        ASSERT_EQ(boxes_.size(), 1u) << c.name;
        std::string expected = c.message;
        if (const size_t at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, path);
        // Only the start is compared, so a message may go on after the expected text.
        EXPECT_EQ(boxes_[0].substr(0, expected.size()), expected) << c.name;
    }
    EXPECT_TRUE(targetPaths_.empty());
    EXPECT_TRUE(changed_.empty());
    EXPECT_EQ(TextAt(*marking_, 0, 0, 0, 0), "");
}

} // namespace
