// placeholder until the engine lands
#include "player/ActiveMovie.h"
