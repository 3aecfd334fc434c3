/*
 * Collects, while dl_iterate_phdr walks the loaded objects, each path ending in _dri.so or
 * containing /libgallium. Each one is then reopened outside the walk with RTLD_NOLOAD, which only
 * finds an already loaded library, and RTLD_NODELETE, which keeps it mapped.
 */
#include "platform/linux/gl/GLDriverLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

void keepGLDriversLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            if (path.ends_with("_dri.so") || path.find("/libgallium") != std::string_view::npos) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(path);
            }
            // Returning zero continues the walk over every loaded object.
            return 0;
        },
        &drivers);
    // The handles stay open on purpose: with RTLD_NODELETE nothing unloads the library.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
