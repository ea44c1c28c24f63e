#include "ui/BatchCanvas.h"
