// Anchor of the built templates' library: the template files the build made
// attach to it as ":/shipped/<name>.rpt".
namespace vesk {
void linkBuiltTemplates() {}
}  // namespace vesk
