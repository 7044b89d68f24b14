// The kinds of objects the engine holds beside its core, one line each:
// QZ_ENGINE_KIND(name) stands for the function
//     void registerKind_name(qzengine::Registry&)
// that engine/kinds/name/ defines. Included by engine/core/registry.cpp only.
QZ_ENGINE_KIND(trakson)
QZ_ENGINE_KIND(shape)
QZ_ENGINE_KIND(music)
QZ_ENGINE_KIND(text)
QZ_ENGINE_KIND(keyboard)
QZ_ENGINE_KIND(math)
QZ_ENGINE_KIND(analyzer)
QZ_ENGINE_KIND(inksearch)
