#include "ui/UILighting.h"
