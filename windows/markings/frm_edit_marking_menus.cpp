// The marking window's element and page menus: their items, captions and states.

#include "windows/markings/frm_edit_marking.h"

#include "foundation/program/language_table.h"
#include "foundation/program/ptl_main_interface.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTabBar>

namespace {

using E = TDPtlMarkingEditor;

// Radio items of one group: at most one checked, none while the selection is mixed.
QActionGroup* OptionalGroup(QObject* owner) {
    // A plain exclusive group does not let the user click its checked item off. The optional
    // policy allows an empty group, which is also the state RefreshElementMenu starts from.
    auto* group = new QActionGroup(owner);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    return group;
}

// Returns the item it was given, so that creating, grouping and storing an action fit in one
// assignment.
QAction* Checkable(QAction* item, QActionGroup* group) {
    item->setCheckable(true);
    group->addAction(item);
    return item;
}

} // namespace

// Builds both menus once, with placeholder captions. UpdateLanguage puts in the real texts, and
// the refresh methods set the states each time a menu opens. A new item therefore needs a line
// here, one in UpdateLanguage and one in the matching refresh method. The tab bar must already
// exist, and this must run before the other menu methods, which use the pointers set here.
void TfrmBesEdit::BuildMenus() {
    popElem = new QMenu(this);
    popElem->setObjectName("popElem");
    QMenu* m = popElem;
    // This group keeps the default exclusive policy, so clicking the active mode again does not
    // leave the menu without a checked mode.
    auto* modes = new QActionGroup(this);
    popElemSelectMode =
        Checkable(m->addAction("select", this, [this] { SetEditMode(E::kModeSelect); }), modes);
    popElemZoomMode =
        Checkable(m->addAction("zoom", this, [this] { SetEditMode(E::kModeZoom); }), modes);
    popElemEditMode =
        Checkable(m->addAction("edit", this, [this] { SetEditMode(E::kModeTextEdit); }), modes);
    m->addSeparator();
    popElemFont = m->addAction("font", this, [this] { ChooseFont(); });
    popElemAlign = m->addMenu("align");
    // Two separate groups let one horizontal and one vertical alignment be checked at the same
    // time.
    QActionGroup* horizontal = OptionalGroup(this);
    QActionGroup* vertical = OptionalGroup(this);
    // Places 0 to 2 hold the horizontal alignments and 3 to 5 the vertical ones. UpdateLanguage
    // and RefreshElementMenu rely on this layout.
    for (int i = 0; i < 6; ++i) {
        if (i == 3)
            popElemAlign->addSeparator();
        // Both halves map to the editor's values 1 to 3: place 1 gives 1 % 3 + 1 = 2, and place 4
        // gives 4 % 3 + 1 = 2 as well, so only the place tells horizontal from vertical.
        const uint8_t value = uint8_t(i % 3 + 1);
        popElemAligns[i] =
            Checkable(popElemAlign->addAction("align", this,
                                              [this, i, value] {
                                                  // The editor is tested when the item is clicked, not
                                                  // when the menu is built, because the menu can exist
                                                  // while the window has no editor.
                                                  if (!editor_)
                                                      return;
                                                  if (i < 3)
                                                      editor_->SetSelectionHorizontalAlign(value);
                                                  else
                                                      editor_->SetSelectionVerticalAlign(value);
                                              }),
                      i < 3 ? horizontal : vertical);
    }
    popElemOrient = m->addMenu("orient");
    // This item stays outside the orientation group: it turns the selection from where it stands,
    // whereas the four items below set a fixed orientation.
    popElemRot90 = popElemOrient->addAction("90", this, [this] { RotateSelection(); });
    popElemOrient->addSeparator();
    QActionGroup* orientations = OptionalGroup(this);
    // The loop index is itself the orientation value handed to the editor, 0 to 3 for 0, 90, 180
    // and 270 degrees, and RefreshElementMenu uses the value it reads back as the index.
    for (int i = 0; i < 4; ++i)
        popElemOrients[i] =
            Checkable(popElemOrient->addAction("angle", this,
                                               [this, i] {
                                                   if (editor_)
                                                       editor_->SetSelectionOrientation(uint8_t(i));
                                               }),
                      orientations);
    popElemAdjustFonts = m->addAction("fit", this, [this] { AdjustFonts(); });
    m->addSeparator();
    popElemCut = m->addAction("cut", this, [this] { Cut(); });
    popElemCopy = m->addAction("copy", this, [this] { Copy(); });
    popElemPaste = m->addAction("paste", this, [this] { Paste(); });
    popElemDelete = m->addAction("delete", this, [this] { DeleteSelection(); });
    popElemDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    m->addSeparator();
    popSaveAsMarkedStencil = m->addAction("marked", this, [this] { SaveAsMarkedCarrier(); });
    popElemOrder = m->addAction("order", this, [this] { ShowElementOrder(); });
    m->addSeparator();
    popStencilDelete = m->addAction("delete carriers", this, [this] { DeleteCarriers(); });
    popStencilDuplicate = m->addAction("duplicate", this, [this] { DuplicateCarrier(); });
    popStencilJobInfo = m->addAction("job info", this, [this] { ShowJobInfo(); });
    m->addSeparator();
    popFrameSelectAll = m->addAction("select all", this, [this] { SelectAll(); });
    // The call comes after the four actions have been created, as it is given their pointers.
    // Delete is not among them and has its key set directly above.
    ShareEditKeys({popElemCut, popElemCopy, popElemPaste, popFrameSelectAll});
    popElemProp = m->addAction("properties");
    popElemProp->setVisible(false);
    // The states are worked out at the moment of opening, so commands elsewhere need not keep the
    // menu up to date.
    connect(m, &QMenu::aboutToShow, this, [this] { RefreshElementMenu(); });

    popPage = new QMenu(this);
    popPage->setObjectName("popPage");
    popPageNewAfter = popPage->addAction("after", this, [this] { InsertPageAfter(); });
    popPageNewBefore = popPage->addAction("before", this, [this] { InsertPageBefore(); });
    popPageRename = popPage->addAction("rename", this, [this] { RenamePage(); });
    popPageDelete = popPage->addAction("delete", this, [this] { DeletePage(); });
    connect(popPage, &QMenu::aboutToShow, this, [this] { RefreshPageMenu(); });
    // With this policy Qt sends a signal for a right click instead of calling the widget's own
    // context menu handler.
    tabPages->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position relative to the tab bar, while popup expects screen
    // coordinates, hence the mapping.
    connect(tabPages, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popPage->popup(tabPages->mapToGlobal(at)); });
}

// Can run again after a change of language, since it only replaces texts. A submenu's caption
// belongs to its menuAction, which is why the two submenus are listed through that.
void TfrmBesEdit::UpdateLanguage() {
    const std::pair<QAction*, const char*> items[] = {
        {popElemSelectMode, "IDS_MAIN_mnuEditModeSelect"},
        {popElemZoomMode, "IDS_MAIN_mnuEditModeZoom"},
        {popElemEditMode, "IDS_MAIN_mnuEditModeEdit"},
        {popElemFont, "IDS_MAIN_mnuEditFont"},
        {popElemAlign->menuAction(), "IDS_MAIN_mnuEditAlign"},
        {popElemAligns[0], "IDS_MAIN_mnuEditAlignLeft"},
        {popElemAligns[1], "IDS_MAIN_mnuEditAlignCenter"},
        {popElemAligns[2], "IDS_MAIN_mnuEditAlignRight"},
        {popElemAligns[3], "IDS_MAIN_mnuEditAlignTop"},
        {popElemAligns[4], "IDS_MAIN_mnuEditAlignMiddle"},
        {popElemAligns[5], "IDS_MAIN_mnuEditAlignBottom"},
        {popElemOrient->menuAction(), "IDS_DOCU_popElementOrient"},
        {popElemRot90, "IDS_DOCU_popElementRotate90"},
        {popElemOrients[0], "IDS_STEN_popElementOrient0"},
        {popElemOrients[1], "IDS_STEN_popElementOrient90"},
        {popElemOrients[2], "IDS_STEN_popElementOrient180"},
        {popElemOrients[3], "IDS_STEN_popElementOrient270"},
        {popElemAdjustFonts, "IDS_DOCU_popElementAdjustFonts"},
        {popElemCut, "IDS_MAIN_mnuEditCut"},
        {popElemCopy, "IDS_MAIN_mnuEditCopy"},
        {popElemPaste, "IDS_MAIN_mnuEditPaste"},
        {popElemDelete, "IDS_DOCU_popElementDelete"},
        {popSaveAsMarkedStencil, "IDS_DOCU_popSaveAsMarkedCarrier"},
        {popElemOrder, "IDS_DOCU_popElementOrder"},
        {popStencilDelete, "IDS_DOCU_popStencilDelete"},
        {popStencilDuplicate, "IDS_DOCU_popCarrierDuplicate"},
        {popStencilJobInfo, "IDS_DOCU_popStencilJobInfo"},
        {popFrameSelectAll, "IDS_DOCU_popFrameSelectAll"},
        {popElemProp, "IDS_STEN_popElementProp"},
        {popPageNewAfter, "IDS_DOCU_popPageNewAfter"},
        {popPageNewBefore, "IDS_DOCU_popPageNewBefore"},
        {popPageRename, "IDS_DOCU_popPageRename"},
        {popPageDelete, "IDS_DOCU_popPageDelete"},
    };
    for (const auto& [item, key] : items)
        item->setText(GetUiTextQ(key));
}

void TfrmBesEdit::RefreshElementMenu() {
    // The state is fetched once, so all items are judged by the same set of command bits.
    const uint32_t state = GetCommandState();
    const std::pair<QAction*, uint32_t> items[] = {
        {popElemSelectMode, E::kCmdSelectMode},
        {popElemZoomMode, E::kCmdZoomMode},
        {popElemEditMode, E::kCmdTextMode},
        {popElemFont, E::kCmdFont},
        {popElemAlign->menuAction(), E::kCmdAlign},
        {popElemOrient->menuAction(), E::kCmdRotate},
        {popElemAdjustFonts, E::kCmdAdjustFonts},
        {popElemCut, E::kCmdCut},
        {popElemCopy, E::kCmdCopy},
        {popElemPaste, E::kCmdPaste},
        {popElemDelete, E::kCmdDelete},
        {popSaveAsMarkedStencil, E::kCmdSaveMarkedCarrier},
        {popElemOrder, E::kCmdElementOrder},
        {popStencilDelete, E::kCmdDeleteCarrier},
        {popStencilDuplicate, E::kCmdDuplicateCarrier},
        {popStencilJobInfo, E::kCmdCarrierJobInfo},
        {popFrameSelectAll, E::kCmdSelectAll},
        {popElemProp, E::kCmdProperties},
    };
    // A bit that is set enables its item. Disabling the action of a submenu closes off the whole
    // submenu, so its entries need no rows of their own.
    for (const auto& [item, bit] : items)
        item->setEnabled(state & bit);
    // This item depends on two things: its command bit decides whether it is enabled, and the
    // internal mode whether it is seen at all. Without a main interface it is hidden.
    TDPtlMainInterface* main = GetMainInterface();
    popSaveAsMarkedStencil->setVisible(main && main->IsInternalMode());
    // All check marks are cleared first, so those of an earlier selection do not remain when there
    // is no selection now or its values are mixed.
    for (QAction* item : popElemAligns)
        item->setChecked(false);
    for (QAction* item : popElemOrients)
        item->setChecked(false);
    if (!editor_ || !editor_->HasSelection())
        return;
    // A mixed value (255 for the orientation, 0 for an alignment) checks nothing.
    if (const uint8_t orientation = editor_->GetSelectionOrientation(); orientation < 4)
        popElemOrients[orientation]->setChecked(true);
    // Values 1 to 3 belong to places 0 to 2: an alignment of 3 checks place 2.
    if (const uint8_t align = editor_->GetSelectionHorizontalAlign(); align >= 1 && align <= 3)
        popElemAligns[align - 1]->setChecked(true);
    // The vertical values use the second half of the same array, so 1 checks place 3 and 3 checks
    // place 5. The range test also keeps the index inside the array.
    if (const uint8_t align = editor_->GetSelectionVerticalAlign(); align >= 1 && align <= 3)
        popElemAligns[align + 2]->setChecked(true);
}

void TfrmBesEdit::RefreshPageMenu() {
    // Both insert items share one command bit and so are enabled or disabled together.
    const uint32_t state = GetCommandState();
    popPageNewAfter->setEnabled(state & E::kCmdInsertPage);
    popPageNewBefore->setEnabled(state & E::kCmdInsertPage);
    popPageRename->setEnabled(state & E::kCmdRenamePage);
    popPageDelete->setEnabled(state & E::kCmdDeletePage);
}

void TfrmBesEdit::ShowElementPopup(const TDHitInfo* hit) {
    if (!editor_)
        return;
    int32_t x = 0, y = 0;
    // The editor turns the hit into a position and writes it to x and y, which popup then takes as
    // screen coordinates.
    editor_->GetPopupPosition(hit, x, y);
    // popup returns at once, without waiting for a choice. It also triggers aboutToShow, so the
    // items are refreshed before they appear.
    popElem->popup(QPoint(x, y));
}
