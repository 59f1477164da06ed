// Anchors the precompiled headers that the test suites share; it compiles to nothing.
