// Saves the process-wide platform values (application, screen, system info, quality, URL opener)
// and puts them back, so one test's device profile does not leak into the next.
#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"

namespace engine::test {

class PlatformStateGuard {
  public:
    PlatformStateGuard()
        : platform(Application::platform),
          identifier(Application::identifier),
          width(Screen::width),
          height(Screen::height),
          dpi(Screen::dpi),
          fullScreen(Screen::fullScreen),
          memory(SystemInfo::systemMemorySize),
          graphics(SystemInfo::graphicsMemorySize),
          processors(SystemInfo::processorCount),
          model(SystemInfo::deviceModel),
          os(SystemInfo::operatingSystem),
          type(SystemInfo::deviceType),
          quality(QualitySettings::GetQualityLevel()),
          antiAliasing(QualitySettings::antiAliasing),
          openerMode(UrlOpener::mode()),
          opener(UrlOpener::program()) {}
    ~PlatformStateGuard() {
        Application::platform = platform;
        Application::identifier = identifier;
        Screen::width = width;
        Screen::height = height;
        Screen::dpi = dpi;
        Screen::fullScreen = fullScreen;
        SystemInfo::systemMemorySize = memory;
        SystemInfo::graphicsMemorySize = graphics;
        SystemInfo::processorCount = processors;
        SystemInfo::deviceModel = model;
        SystemInfo::operatingSystem = os;
        SystemInfo::deviceType = type;
        QualitySettings::SetQualityLevel(quality, true);
        QualitySettings::antiAliasing = antiAliasing;
        UrlOpener::WaitForLaunched(5.0);
        UrlOpener::SetMode(openerMode);
        UrlOpener::SetProgram(opener);
        UrlOpener::ClearRequests();
    }
    PlatformStateGuard(const PlatformStateGuard&) = delete;
    PlatformStateGuard& operator=(const PlatformStateGuard&) = delete;

  private:
    RuntimePlatform platform;
    std::string identifier;
    int width, height;
    float dpi;
    bool fullScreen;
    int memory, graphics, processors;
    std::string model, os;
    DeviceType type;
    int quality, antiAliasing;
    UrlOpener::Mode openerMode;
    std::string opener;
};

}  // namespace engine::test
