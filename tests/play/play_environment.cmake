# Read by ctest once the unit tests are listed: every test runs without MUROV_PLAY_SEED and
# MUROV_PLAY_FRAMES, so the random-play runs always play their own seeds and lengths, whatever
# the caller's environment holds. scripts/soak.sh sets them and runs the test binary itself.
if(murov_tests_TESTS)
  set_tests_properties(${murov_tests_TESTS} PROPERTIES
                       ENVIRONMENT_MODIFICATION "MUROV_PLAY_SEED=unset:;MUROV_PLAY_FRAMES=unset:")
endif()
