// The one source of a donor library of precompiled headers (cmake/Vyro.cmake): it holds nothing.
