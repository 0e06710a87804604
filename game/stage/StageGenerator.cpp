#include "game/stage/StageGenerator.h"
