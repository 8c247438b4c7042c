// The library holds the icon resources only; this unit gives it a source file.
namespace {
[[maybe_unused]] constexpr const char* kIconPrefix = ":/icons";
}
