/*
 * The harness wires a model, an editor, a view and an operation manager together, then feeds them
 * events one at a time. Each event goes to the editor with a mask of held buttons and modifiers,
 * and the view is repainted afterwards if something invalidated it. At the end of a test the shown
 * surface is compared pixel by pixel with a second rendering of the same model.
 */
#include "tool_harness.h"

#include "platform/input/input_codes.h"
#include "platform/input/system_beep.h"
#include "view/node_image_list.h"
#include "view/operations/view_operation.h"

namespace {

// At file scope because the beep hook is a plain function and carries no pointer to the harness.
int beepCount = 0;

void CountBeep(uint32_t) {
    ++beepCount;
}

const TDNodeImageList& NodeImages() {
    // Built on first use and kept until the program ends, so the address given to the views stays
    // valid.
    static const TDNodeImageList images = TDNodeImageList::Standard();
    return images;
}

int HeldBit(Qt::MouseButton button) {
    return platform::ButtonState(button);
}

} // namespace

void RecordingHost::VariablesChanged() {
    // Counted before the callback runs, so a callback that reads the counter sees its own notice
    // included.
    ++VariableNotices;
    if (OnVariablesChanged)
        OnVariablesChanged();
}

ToolHarness::ToolHarness() = default;

ToolHarness::~ToolHarness() = default;

void ToolHarness::ConfigureView(TDVecView& view) {
    view.SetModel(&Model);
    view.SetMarginX(int32_t(kMargin));
    view.SetMarginY(int32_t(kMargin));
    view.SetNodeImages(&NodeImages());
}

void ToolHarness::SetUp() {
    beepCount = 0;
    platform::SetBeepHook(&CountBeep);
    Model.SetTopLeft(TDMatPoint(0, 0));
    Model.SetBottomRight(TDMatPoint(kPageWidth, kPageHeight));
    ConfigureView(View);
    // The handler only marks the view; painting waits for ProcessPaint, so several invalidations
    // in one event cost one paint.
    View.SetInvalidateHandler([this] {
        ++Invalidations;
        dirty_ = true;
    });
    Editor.SetModel(&Model);
    Editor.AddView(&View);
    Editor.AddDefaultKeyBindings();
    MakeManager(nullptr);
    View.Paint();
    // Invalidations during the setup are covered by the paint just done.
    dirty_ = false;
}

void ToolHarness::TearDown() {
    // A pending repaint is done first, or the comparison would judge an outdated surface.
    ProcessPaint();
    // After a fatal failure the gesture may have stopped halfway, and a second message about the
    // page would only distract.
    if (!HasFatalFailure()) {
        EXPECT_TRUE(SurfaceIsFreshRender()) << "a gesture left the page unlike the model";
    }
    Manager.reset();
    platform::SetBeepHook(nullptr);
}

void ToolHarness::MakeManager(const TDViewOperationRegistry* tools) {
    // The old manager goes first; assigning the new one directly would have two managers alive on
    // the same editor for a moment.
    Manager.reset();
    Manager = std::make_unique<TDViewOperationManager>(&Model, &Editor, tools);
    Manager->SetRestoreOnEscape(1);
    Manager->SetReturnAfterFinish(1);
    Manager->SetInterface(&Adapter);
}

void ToolHarness::UseTools(const TDViewOperationRegistry* tools) {
    MakeManager(tools);
    ProcessPaint();
}

void ToolHarness::UseTool(uint16_t id) {
    Manager->SetSelectedToolId(id);
    Manager->SetOperation(id);
    ProcessPaint();
}

void ToolHarness::MouseDown(TDVecView* view, Qt::MouseButton button, int shift, double x,
                            double y) {
    // The bit is set before the press is forwarded and cleared before the release is, so a button
    // is in the mask of its own press but not of its own release.
    heldButtons_ |= HeldBit(button);
    Editor.MouseDown(view, button, heldButtons_ | shift, x, y);
    ProcessPaint();
}

void ToolHarness::MouseMove(TDVecView* view, int shift, double x, double y) {
    Editor.MouseMove(view, heldButtons_ | shift, x, y);
    ProcessPaint();
}

void ToolHarness::MouseUp(TDVecView* view, Qt::MouseButton button, int shift, double x, double y) {
    heldButtons_ &= ~HeldBit(button);
    Editor.MouseUp(view, button, heldButtons_ | shift, x, y);
    ProcessPaint();
}

void ToolHarness::Drag(Qt::MouseButton button, int shift, TDMatPoint from, TDMatPoint to,
                       int steps) {
    MouseDown(button, shift, from.X, from.Y);
    // From 10000 to 60000 in four steps the moves go to 22500, 35000, 47500 and 60000, so the
    // release comes where the last move ended.
    for (int i = 1; i <= steps; ++i)
        MouseMove(shift, from.X + (to.X - from.X) * i / steps,
                  from.Y + (to.Y - from.Y) * i / steps);
    MouseUp(button, shift, to.X, to.Y);
}

void ToolHarness::Click(Qt::MouseButton button, int shift, double x, double y) {
    MouseDown(button, shift, x, y);
    MouseUp(button, shift, x, y);
}

void ToolHarness::Key(uint16_t virtualKey, int shift) {
    uint16_t key = virtualKey;
    Editor.KeyDown(&View, key, shift);
    ProcessPaint();
    // Set again, so that whatever KeyDown may leave in the variable does not reach the release.
    key = virtualKey;
    Editor.KeyUp(&View, key, shift);
    ProcessPaint();
}

TDMatPoint ToolHarness::World(int deviceX, int deviceY) {
    return TDMatPoint(View.Engine().DeviceToWorldX(deviceX), View.Engine().DeviceToWorldY(deviceY));
}

// Pixels are whole numbers, so World(Device(p)) need not return p: world 0 lies 10000 / 264.583 =
// 37.8 pixels in and becomes 38.
QPoint ToolHarness::Device(TDMatPoint world) {
    return QPoint(View.Engine().WorldToDeviceX(world.X), View.Engine().WorldToDeviceY(world.Y));
}

void ToolHarness::ProcessPaint() {
    if (!dirty_)
        return;
    // Cleared before painting, so an invalidation raised by the paint itself stays marked for the
    // next call.
    dirty_ = false;
    View.Paint();
}

QImage ToolHarness::Shown() const {
    return Surface.Image().copy();
}

QImage ToolHarness::FreshRender() {
    platform::DrawingSurface surface(Surface.Size());
    TDVecView view(&surface);
    ConfigureView(view);
    view.SetZoom(nullptr, View.GetZoom());
    // Scroll positions follow the zoom, so any change SetZoom makes to them is overwritten.
    view.Engine().SetScrollX(View.Engine().GetScrollX());
    view.Engine().SetScrollY(View.Engine().GetScrollY());
    TRMVecEditCad editor;
    editor.SetModel(&Model);
    editor.AddView(&view);
    editor.SetShowSelectedNodes(Editor.GetShowSelectedNodes());
    editor.SetShowSelectionFrame(Editor.GetShowSelectionFrame());
    view.Paint();
    // A deep copy, because the local surface is destroyed on return.
    return surface.Image().copy();
}

::testing::AssertionResult ToolHarness::SurfaceIsFreshRender() {
    const QImage shown = Shown(), fresh = FreshRender();
    // Checked first, since the loops use one size to address pixels in both images.
    if (shown.size() != fresh.size())
        return ::testing::AssertionFailure() << "the surface changed its size";
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") shows " << std::hex
                       << (shown.pixel(x, y) & 0xFFFFFF) << " where a fresh render has "
                       << (fresh.pixel(x, y) & 0xFFFFFF);
    return ::testing::AssertionSuccess();
}

uint8_t ToolHarness::ToolState() const {
    // Without a current tool there is no state to ask for.
    return Tool() ? Tool()->GetState() : uint8_t(kOperationNotSet);
}

int ToolHarness::Beeps() const {
    return beepCount;
}
