// The library holds the built-in font resource only; this unit gives it a source file.
namespace {
[[maybe_unused]] constexpr int kBuiltInFontResourceId = 3000;
}
