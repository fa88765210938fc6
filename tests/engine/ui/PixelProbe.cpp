// Moved to tests/support; kept until every user builds the new file or links gobble_test_pixels.
#include "tests/support/PixelProbe.cpp"  // NOLINT(bugprone-suspicious-include)
