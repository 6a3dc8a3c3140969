# The core's GoogleTest files, one list per layer: a new test file goes into the list of the lowest layer
# that holds everything it uses (a test of the rib sets that cuts a foam core goes to hotwire), one file a
# line. tests/CMakeLists.txt makes each list a program of its own that links only that layer and those it
# stands on (textio_tests, profile_tests, ...), so that a test cannot lean on a layer above the code it
# tests; the WebAssembly build (tests/web-core) makes one program of all the lists. Both read this file.
set(velmora_test_layers textio profile drawing shape ribs hotwire naca nest wing)
set(velmora_tests_textio
    test_numbers.cpp
    test_filenames.cpp
    test_files.cpp
    test_language.cpp
)
set(velmora_tests_profile
    test_roundtrip.cpp
    test_spline.cpp
)
set(velmora_tests_drawing
    test_formats.cpp
    test_dxf12.cpp
    test_drawing.cpp
)
set(velmora_tests_shape
    test_shape.cpp
    test_corpus.cpp
)
set(velmora_tests_ribs
    test_ribs.cpp
    test_planform.cpp
    test_board.cpp
)
set(velmora_tests_hotwire
    test_hotwire.cpp
)
set(velmora_tests_naca
    test_naca.cpp
)
set(velmora_tests_nest
    test_nest.cpp
)
set(velmora_tests_wing
    test_wingnumbers.cpp
)
# Layers whose tests need what only the native build has: the library's tests make their zip archives with
# zlib, which the page's build lacks (the page's own test reads the archives there).
set(velmora_native_test_layers library)
set(velmora_tests_library
    ziputil.h
    test_library.cpp
)
