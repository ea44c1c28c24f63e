#include "ui/CamFogDisabler.h"
