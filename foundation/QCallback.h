#pragma once

#include <any>
#include <exception>
#include <functional>
#include <span>

// A callback with its data and, when it failed, the error.
using QCallback = std::function<void(std::span<const std::any> data, std::exception_ptr err)>;
