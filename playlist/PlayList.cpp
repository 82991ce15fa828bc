// placeholder
#include "playlist/PlayList.h"
