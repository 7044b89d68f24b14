// The music kind's interface tables, registered by registerKind_music.
#pragma once

namespace qzengine {
class Registry;
}

namespace qzengine::music {

// The document (9050) and the recognizer (9052).
void registerMusicInputTables(Registry& registry);
// The score, its parts, elements and corrections (9053 to 9075).
void registerMusicScoreTables(Registry& registry);

} // namespace qzengine::music
