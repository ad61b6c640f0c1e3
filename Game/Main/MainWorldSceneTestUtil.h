// The world screen in process, as the program shows it after Play: the
// kit's whole archive, its forms and English texts, the frame system on an
// off-screen OpenGL ES device (Mesa's software rasteriser), the outpost
// (kit map 0x2000) loaded, the player's character (agent 20, the kit's doll
// figure) standing at its spawn point, and the game view made with its heads-up
// display (the HUD's own elements where they are installed, stand-ins for
// the rest), drawing the world through the program's camera and map
// connections. For the world's picture test and its benchmark.
//
// The test or benchmark links the program's world sources (Program/Main*.cpp
// of the world: agents, agent views, camera world, map, view, walk, core
// actions, character view, routing). One scene at a time; game thread only.
#pragma once

#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrDev.h"
#include "Tools/Content/ContentArchive.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The map the scene stands on: the kit's outpost.
constexpr uint32_t MAIN_WORLD_SCENE_MAP = 0x2000;
// Its spawn point, where the character stands.
constexpr float MAIN_WORLD_SCENE_SPAWN[2] = {1.0f, 2.0f};

// A change to the kit's files before the scene's archive is written (a map
// with more props, say); false with the reason stops the start.
using MainWorldContentEdit = std::function<bool(ContentFileSet* files, std::string* error)>;

struct PropContext;

class MainWorldScene {
public:
    MainWorldScene() = default;
    MainWorldScene(const MainWorldScene&) = delete;
    MainWorldScene& operator=(const MainWorldScene&) = delete;
    ~MainWorldScene();

    // False with the reason when the kit, the device or the map cannot be had.
    // sourceRoot is the checkout (its Content folder is built into the archive,
    // changed by edit first when one is given).
    bool Start(const std::string& sourceRoot, uint32_t width, uint32_t height, std::string* error,
               const MainWorldContentEdit& edit = {});
    // One frame of the program's loop: the agents' and the frames' tick and
    // the render, ms milliseconds long.
    void Step(uint32_t ms);
    // Frames of ms until two pictures in a row are the same (the figure and
    // the texts load in the background, the camera settles), at most
    // maxFrames; whether it settled.
    bool StepUntilSteady(uint32_t ms, unsigned maxFrames);
    // The window's picture, top row first (ARGB).
    std::vector<uint32_t> Capture() const;
    // The hide-UI mode of the player's key: the view's elements hidden, the
    // world alone drawn.
    void HideUi(bool hidden);
    // Adds `count` of the kit's wolves (agents 1000 on), each standing at a
    // point of its own within `radius` of a point ahead of the character
    // (seeded, so every run places them alike).
    void AddWolves(uint32_t count, float radius, uint32_t seed);
    // Sends every wolf a move order to a new point within the radius, as a
    // server's wander does; the server's clock goes on with each Step once
    // wolves are added, so they walk.
    void WanderWolves();
    uint32_t Wolves() const { return m_wolves; }

    FrameId View() const { return m_view; }

private:
    std::string m_folder, m_archivePath;
    bool m_archiveSet = false;
    PropContext* m_previous = nullptr;
    PropContext* m_context = nullptr;
    HGrDevice m_device = nullptr;
    FrameId m_view = 0;
    bool m_mapCreated = false;
    uint32_t m_width = 0, m_height = 0;
    uint32_t m_wolves = 0;
    float m_wolfRadius = 0;
    uint32_t m_wanderSeed = 0;
};
