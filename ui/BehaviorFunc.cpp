#include "ui/BehaviorFunc.h"
