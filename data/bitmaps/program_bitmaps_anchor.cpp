// The library holds the dialogs' picture resources only; this unit gives it a source file.
namespace {
[[maybe_unused]] constexpr int kAboutPictureId = 101;
}
