#include "entity/EntityController.h"
