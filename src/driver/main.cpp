// The tav11 command: the whole program is run_tav11.
#include "driver/driver.h"

int main(int argc, char** argv) { return tav::run_tav11(argc, argv); }
