#pragma once

#include <map>
#include <string>
#include <string_view>

namespace BrixFramework {

// Sample bookkeeping around script code: the depth of open samples and the names of sample ids.
class ClientProfiler {
public:
    static void BeginSample(int id);
    static void BeginSample(int id, std::string_view name);
    static void BeginSample(std::string_view name);
    static void EndSample();

    static int SampleDepth() { return _sampleDepth; }
    // The name stored under `id`; empty when none is.
    static std::string NameOf(int id);
    static void ResetForTests();

private:
    static inline int _sampleDepth = 0;
    static inline std::map<int, std::string> _showNames;
};

} // namespace BrixFramework
