// The library holds the cursor resources only; this unit gives it a source file.
namespace {
[[maybe_unused]] constexpr int kFirstCursorResourceId = 200;
}
