// A Qt program furnished like the program's first window, the yardstick of its start: in a process
// of its own, linked with Qt Widgets and the program's pictures alone, as a program written
// straight on Qt would be. A QMainWindow named "frmMain" of the program's size with the
// program's eight menus and their items, its tool bar of 28 buttons and the hidden drawing bar of
// 31 with a colour box, every button and menu item with the picture the program gives it (the
// theme's of a standard name, else the program's SVG), an MDI area, the explorer docked left as a
// new user sees it (tabs of folder trees with the style's icons over file lists: the work folder,
// the system and the user library), the Properties docked right (four pages of fields, one shown)
// with the special characters tabbed behind it (a line and a list of symbols), and a status bar
// of seven panels. It runs until it is ended (the benchmark watches its frames from outside).

#include "furnished_window_rows.h"
#include "mainwin/commands/standard_icon_names.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int kStatusPanelWidths[] = {316, 57, 35, 36, 110, 110}; // the last panel stretches
constexpr int kSymbols = 224;

// The picture of a command as a Qt program gives it: the icon theme's of the standard name the
// picture stands for, else the SVG among the program's pictures; one icon a picture, shared by
// the button and the menu item that show it.
const QIcon& Picture(const char* own) {
    static std::map<std::string, QIcon> icons;
    auto [entry, added] = icons.try_emplace(own);
    if (added) {
        const QIcon svg(QStringLiteral(":/icons/commands/%1.svg").arg(QLatin1String(own)));
        const char* standard = standard_icon_names::StandardNameOf(own);
        entry->second = standard ? QIcon::fromTheme(QLatin1String(standard), svg) : svg;
    }
    return entry->second;
}

void AddCommands(QMainWindow& window) {
    QToolBar* main = window.addToolBar(QString());
    main->setObjectName("tlbMain");
    window.addToolBarBreak();
    QToolBar* draw = window.addToolBar(QString());
    draw->setObjectName("tlbDraw");
    for (QToolBar* bar : {main, draw}) {
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(16, 16));
    }
    draw->setVisible(false);
    std::map<std::string, QMenu*> menus;
    for (const furnished::Row& row : furnished::kRows) {
        const QString caption = QString::fromUtf8(row.caption);
        QWidget* parent = nullptr;
        if (std::strcmp(row.parent, "tlbMain") == 0)
            parent = main;
        else if (std::strcmp(row.parent, "tlbDraw") == 0)
            parent = draw;
        else if (*row.parent)
            parent = menus.at(row.parent);
        if (row.flags & furnished::kMenu) {
            auto* menu = new QMenu(caption, parent ? parent : &window);
            menus[row.name] = menu;
            if (auto* above = qobject_cast<QMenu*>(parent)) {
                if (row.flags & furnished::kSeparator)
                    above->addSeparator();
                above->addMenu(menu);
            } else {
                window.menuBar()->addMenu(menu);
            }
            continue;
        }
        if (row.flags & furnished::kSeparator) {
            auto* separator = new QAction(&window);
            separator->setSeparator(true);
            parent->addAction(separator);
        }
        auto* action = new QAction(caption, &window);
        if (qobject_cast<QToolBar*>(parent))
            action->setToolTip(QString(caption).remove('&'));
        if (*row.picture)
            action->setIcon(Picture(row.picture));
        action->setCheckable((row.flags & furnished::kCheck) != 0);
        action->setVisible((row.flags & furnished::kHidden) == 0);
        parent->addAction(action);
        if (std::strcmp(row.name, "cmdUseGrid") == 0)
            draw->addWidget(new QComboBox(draw));
    }
}

// A root of the explorer's trees: the folder's name, its subfolders below it; the files of the
// current root in the list beside.
QTreeWidgetItem* AddRoot(QTreeWidget* tree, const QString& path, QStyle::StandardPixmap picture,
                         QListWidget* files) {
    QStyle* style = tree->style();
    const QDir folder(path);
    auto* root = new QTreeWidgetItem(tree, {folder.dirName()});
    root->setIcon(0, style->standardIcon(picture));
    root->setToolTip(0, path);
    if (files) {
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            (new QTreeWidgetItem(root, {name}))
                ->setIcon(0, style->standardIcon(QStyle::SP_DirClosedIcon));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
            files->addItem(new QListWidgetItem(style->standardIcon(QStyle::SP_FileIcon), name));
        tree->setCurrentItem(root);
    }
    root->setExpanded(true);
    return root;
}

// A page of the explorer: the folder tree over the file list.
QWidget* ExplorerPage(QTabWidget* tabs, const QString& title, QTreeWidget** tree,
                      QListWidget** files) {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    *tree = new QTreeWidget(page);
    (*tree)->setHeaderHidden(true);
    *files = new QListWidget(page);
    layout->addWidget(*tree, 1);
    layout->addWidget(*files, 1);
    tabs->addTab(page, title);
    return page;
}

// The explorer as a new user sees it: the work folder made below the user's data folder, the
// system library beside the program and the user library (made there too).
void AddExplorer(QMainWindow& window) {
    auto* dock = new QDockWidget(&window);
    dock->setObjectName("dockExplorer");
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    auto* tabs = new QTabWidget(dock);
    const QString user =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/ptl";
    for (const char* name : {"WorkSpace", "UsrLib"})
        QDir().mkpath(user + "/" + name);
    QTreeWidget* tree = nullptr;
    QListWidget* files = nullptr;
    ExplorerPage(tabs, QStringLiteral("Project"), &tree, &files);
    AddRoot(tree, user + "/WorkSpace", QStyle::SP_DirHomeIcon, files);
    ExplorerPage(tabs, QStringLiteral("Library"), &tree, &files);
    AddRoot(tree, QCoreApplication::applicationDirPath() + "/SysLib", QStyle::SP_DriveHDIcon,
            files);
    AddRoot(tree, user + "/UsrLib", QStyle::SP_DriveHDIcon, nullptr);
    QWidget* search = ExplorerPage(tabs, QStringLiteral("Search"), &tree, &files);
    tabs->setTabVisible(tabs->indexOf(search), false);
    dock->setWidget(tabs);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
}

// A page of the Properties: group boxes of labelled fields in a scroll area.
void AddPropertyPage(QStackedWidget* pages, int groups) {
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    for (int g = 0; g < groups; ++g) {
        auto* group = new QGroupBox(QStringLiteral("Group %1").arg(g + 1), form);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QStringLiteral("Width:"), group), 0, 0);
        grid->addWidget(new QLineEdit(group), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Kind:"), group), 1, 0);
        grid->addWidget(new QComboBox(group), 1, 1);
        grid->addWidget(new QCheckBox(QStringLiteral("Marked"), group), 2, 0, 1, 2);
        layout->addWidget(group);
    }
    layout->addWidget(new QPlainTextEdit(form));
    layout->addStretch(1);
    auto* page = new QScrollArea(pages);
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setWidget(form);
    pages->addWidget(page);
}

void AddSideWindows(QMainWindow& window) {
    auto* properties = new QDockWidget(QStringLiteral("Properties"), &window);
    properties->setObjectName("dlgEditProperties");
    auto* pages = new QStackedWidget(properties);
    for (int groups : {2, 1, 0, 1})
        AddPropertyPage(pages, groups);
    auto* info = new QLabel(QStringLiteral("Select a marking or a strip to see its properties."));
    info->setWordWrap(true);
    pages->addWidget(info);
    pages->setCurrentIndex(3);
    properties->setWidget(pages);
    window.addDockWidget(Qt::RightDockWidgetArea, properties);

    auto* characters = new QDockWidget(QStringLiteral("Special characters"), &window);
    characters->setObjectName("dlgCharMap");
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLineEdit(form), 1);
    auto* apply = new QToolButton(form);
    apply->setIcon(window.style()->standardIcon(QStyle::SP_DialogApplyButton));
    line->addWidget(apply);
    layout->addLayout(line);
    auto* symbols = new QListWidget(form);
    symbols->setUniformItemSizes(true);
    for (int i = 0; i < kSymbols; ++i)
        new QListWidgetItem(QString(QChar(0xA0 + i)), symbols);
    layout->addWidget(symbols, 1);
    characters->setWidget(form);
    window.addDockWidget(Qt::RightDockWidgetArea, characters);
    window.tabifyDockWidget(properties, characters);
    properties->raise();
}

void AddStatusPanels(QMainWindow& window) {
    QStatusBar* bar = window.statusBar();
    bar->setSizeGripEnabled(false);
    const int panels = int(std::size(kStatusPanelWidths)) + 1;
    for (int i = 0; i < panels; ++i) {
        auto* panel = new QLabel(bar);
        panel->setFrameShape(QFrame::StyledPanel);
        if (i < panels - 1)
            panel->setFixedWidth(kStatusPanelWidths[i]);
        bar->addWidget(panel, i == panels - 1 ? 1 : 0);
        if (i == panels - 1)
            panel->setText(QStringLiteral("Ready"));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setObjectName("frmMain");
    window.setWindowTitle(QStringLiteral("Marking designer"));
    window.setCentralWidget(new QMdiArea(&window));
    AddCommands(window);
    AddExplorer(window);
    AddSideWindows(window);
    AddStatusPanels(window);
    window.resize(1180, 924);
    window.show();
    return QApplication::exec();
}
