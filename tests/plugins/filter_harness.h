#pragma once

// An import filter as the host uses it: found beside the program by the host's discovery, run
// on a file with its modal dialog driven by a timer, its records read and freed by the host.
// Error boxes shown on the way are noted and closed.

#include "failing_allocation.h"
#include "foundation/containers/memory.h"
#include "foundation/program/preferences.h"
#include "host_filter_run.h"
#include "platform/settings/registry.h"
#include "qt_app.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// What the test does inside the modal dialog.
using DialogDriver = std::function<void(QDialog*)>;

struct ImportRun {
    int32_t code = -1;
    std::vector<std::string> texts;
    std::vector<QString> errorBoxes;
    int32_t listVersion = -1;
};

class FilterHarness : public ::testing::Test {
protected:
    explicit FilterHarness(std::string entryName) : entryName_(std::move(entryName)) {}

    void SetUp() override {
        EnsureQApplication();
        platform::SetRegistryFolders(settings_.path(), settings_.path());
    }
    void TearDown() override { platform::SetRegistryFolders("", ""); }

    FoundFilter Discover(int32_t language = 2000) const {
        return DiscoverFilter(entryName_, folder_, language);
    }

    ImportRun Import(const std::string& bytes, const DialogDriver& driver, int32_t language = 2000,
                     ImportProgressCallback progress = nullptr, void* progressContext = nullptr) {
        ImportRun run;
        FoundFilter found = Discover(language);
        EXPECT_NE(found.entry, nullptr);
        if (!found.entry)
            return run;
        auto* list = static_cast<ImportRecordList*>(MemAlloc(sizeof(ImportRecordList)));

        bool driven = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                run.errorBoxes.push_back(box->text());
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal);
                       dialog && dialog->objectName() == "dlgConfig" && dialog->isVisible() &&
                       !driven) {
                driven = true;
                driver(dialog);
            }
        });
        timer.start();
        run.code = RunFilterAsHost(found.entry, bytes, language, list, progress, progressContext);
        timer.stop();
        ModuleEntryRef::Free(&found.entry);

        for (int32_t i = 0; i < list->count; ++i) {
            const ImportRecord& r = list->records[i];
            run.texts.emplace_back(r.text ? r.text : "<null>");
            EXPECT_STREQ(r.key1, "");
            EXPECT_EQ(r.orientation, -1);
        }
        run.listVersion = list->version;
        FreeImportRecordStrings(list);
        MemFreeT(list);
        return run;
    }

    // A REG_DWORD below the filter's subkey of the host's "Import" key.
    DWORD Setting(const char* name, DWORD missing = 0xFFFFFFFF) const {
        platform::RegistryKey key;
        DWORD value = missing;
        if (RegOpenKey(HKEY_CURRENT_USER, SettingsPath().c_str(), KEY_READ, key.out()) ==
            ERROR_SUCCESS)
            RegReadDword(key.get(), name, &value);
        return value;
    }
    void WriteSetting(const char* name, DWORD value) const {
        platform::RegistryKey key;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, SettingsPath().c_str(), key.out()),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegWriteDword(key.get(), name, value), ERROR_SUCCESS);
    }

    // The folder the filters are looked for in from now on ("" for the program's own).
    void LookIn(const std::string& folder) { folder_ = folder; }

private:
    std::string SettingsPath() const {
        return std::string(PREF_PROGRAM_KEY) + "\\Import\\" + entryName_;
    }

    std::string entryName_;
    std::string folder_;
    TempFolder settings_;
};

template <typename T> T* Child(QDialog* dialog, const char* name) {
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

inline void Select(QDialog* dialog, int top, int left, int bottom, int right) {
    QTableView* grid = Child<QTableView>(dialog, "Data");
    QAbstractItemModel* model = grid->model();
    grid->selectionModel()->select(
        QItemSelection(model->index(top, left), model->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
}

inline void Click(QDialog* dialog, const char* button) {
    Child<QPushButton>(dialog, button)->click();
}

// The text of the message box that the action shows, closed by the user at once.
inline QString TextOfBoxShownBy(const std::function<void()>& action) {
    QString text;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    answer.start();
    action();
    return text;
}

// On a sheet of at least 1000 rows and 10 columns: ">>" takes the first cell, then the whole
// 1000 x 10 block while allocations of 64 KB and more fail, which shows the no-memory box and
// leaves the list as it was.
inline void CopyCellsWhileMemoryRunsOut(QDialog* dialog) {
    Select(dialog, 0, 0, 0, 0);
    Click(dialog, "cmdCopy");
    Select(dialog, 0, 0, 999, 9);
    QString box = TextOfBoxShownBy([dialog] {
        FailingAllocations failing(64 << 10);
        Click(dialog, "cmdCopy");
    });
    EXPECT_EQ(box, "There is not enough memory to take these cells.");
    EXPECT_EQ(Child<QListWidget>(dialog, "lstSelected")->count(), 1);
}
