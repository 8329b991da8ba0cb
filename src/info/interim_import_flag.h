#pragma once

// Interim: the media import's flag for "the next item added is a web page" (src/editing declares
// it once it builds the import; see interim_import_flag.cpp).
namespace vyro {

extern bool gAddingWebPage;

}  // namespace vyro
