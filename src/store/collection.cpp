/*
 * Holds the one instance of the state that loading and saving share.
 */
#include "store/collection.h"

namespace vyro {

Collection<Movie> gMovies;
Collection<AudMovies> gAudMovies;
Vyro2 gSettings;
std::string gCollFile = kSettingsFileName;
bool gStartupPending = false;

}  // namespace vyro
