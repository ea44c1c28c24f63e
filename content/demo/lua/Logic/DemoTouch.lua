-- The demo's touch manager: the touch bridge forwards taps here, and a tap picks the entity under it
-- through the ray queries (or the ground point when it meets none).
DemoTouch = DemoTouch or {}

local Touch = BrixFramework.TouchDelegate

function DemoTouch.Start()
    local manager = {}
    manager.OnSimpleTap = DemoTouch.OnSimpleTap
    DemoTouch.bridge = Touch.GetInstance(manager)
    DemoTouch.bridge:SetEnable(true)
end

function DemoTouch.OnSimpleTap(gesture)
    local id, x, y, z = Touch.RayTargetInWorld(gesture, 0, 0, 0, 0)
    print(string.format("Saltmarch demo: tap at %.0f %.0f picks entity %d at %.1f %.1f %.1f", gesture.position.x,
        gesture.position.y, id, x, y, z))
    DemoTouchFx.Report()
end
