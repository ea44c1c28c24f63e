#include "ui/UILoadRequest.h"
