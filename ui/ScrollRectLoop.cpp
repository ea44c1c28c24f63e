#include "ui/ScrollRectLoop.h"
