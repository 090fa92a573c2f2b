// Anchor of the resource library: the compiled icons and pictures attach to it.
namespace vesk {
void linkResources() {}
}  // namespace vesk
