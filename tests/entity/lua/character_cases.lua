local Kit = require "Kit"
local EntityFactory = Quern.Entity.EntityFactory
local BattleAux = BrixFramework.BattleAux
local Vector3 = Engine.Vector3
local T = {}

local function near(a, b) return math.abs(a - b) < 1e-4 end

T["scripts build the battle grid and convert cells both ways"] = function()
    BattleAux.GenBattleGrid(6, 10, 5.2, 0.28, -7.1, 2, 0)
    local p = BattleAux.Grid2Pos(1, 1)
    Kit.ok(near(p.x, 6.2) and near(p.y, 0.28) and near(p.z, -6.1), "cell (1, 1)")
    local cell = BattleAux.Pos2Grid(Vector3.New(7.2, 0, -7))
    Kit.eq(cell.x, 2, "column")
    Kit.eq(cell.y, 1, "row")
    Kit.eq(BattleAux.GetRoot().name, "BrixBattleRoot", "the root")
    BattleAux.ShowBattleGrid(true)
    BattleAux.DeleteGrid()
    p = BattleAux.Grid2Pos(1, 1)
    Kit.ok(p.x == 0 and p.y == 0 and p.z == 0, "no cells after deleting")
end

T["a character without a mesh fails its moves and still turns"] = function()
    EntityFactory.Instance = EntityFactory.New()
    local c = EntityFactory.CreateEntity(10, "Char", "players")
    local aux = c:AddCharacterAux()
    aux:Init()
    local ok, x, y, z = aux:GetPathDest(1, 0, 1, nil, nil, nil)
    Kit.ok(ok == false and x == 0 and y == 0 and z == 0, "no path: false and zeros")
    local got
    Kit.eq(aux:MoveToPos(1, 0, 1, nil, function(arrived) got = arrived end), false, "refused")
    Kit.eq(got, false, "the callback hears it at once")
    got = nil
    Kit.eq(aux:GetCloseToPos(1, 0, 1, 2, function(arrived) got = arrived end), false, "refused")
    Kit.eq(got, false, "likewise")
    Kit.eq(aux:MoveToPos(1, 0, 1, c.transform, nil), false, "no callback needed")
    local found, fx, fy, fz, r = aux:GetFitPosAroundHole(0.5, 0, 0, 1, nil, nil, nil, nil)
    Kit.ok(found and fx == 0 and fz == 0 and r == 1, "within the radius: its own position")
    Kit.ok(near(aux.MoveCheckInterval, 0.2), "default interval")
    aux.MoveCheckInterval = 0.5
    Kit.eq(aux.MoveCheckInterval, 0.5, "interval set")
    Kit.eq(aux:GetFloatParameter("speed"), 0, "no model: 0")
    Kit.eq(aux:HasParam("speed"), false, "no model: false")
    aux:RunToPosition(1, 1, 1)
    aux:StartRecordMoveDistance()
    Kit.eq(aux:GetMoveDistance(), 0, "recording")
    aux:TurnToDir(90, 0)
    return 1, function()
        Kit.ok(near(c.transform.eulerAngles.y, 90), "turned in the next frame")
        EntityFactory.ReleaseEntities("players")
    end
end

T["a character walks on the mesh and hears of its arrival"] = function()
    Kit.ok(Probe.LoadFlatNavMesh(), "the mesh is loaded")
    EntityFactory.Instance = EntityFactory.New()
    local c = EntityFactory.CreateEntity(11, "Walker", "players")
    c.transform.position = Vector3.New(-3, 0, -3)
    c:AddNavmeshAgent()
    local aux = c:AddCharacterAux()
    aux:Init()
    aux:SetStopDetectTolerance(0.01)
    local ok, x, y, z = aux:GetPathDest(2, 0, 1, nil, nil, nil)
    Kit.ok(ok and near(x, 2) and near(z, 1), "a complete path ends at the point")
    local heard = {}
    Kit.eq(aux:MoveToPos(2, 0, 1, nil, function(arrived) heard[#heard + 1] = arrived end), true, "sent")
    Kit.eq(aux:IsMoving(), true, "walking")
    return 150, function()
        Kit.eq(#heard, 1, "called once")
        Kit.eq(heard[1], true, "arrived")
        Kit.ok(near(c.transform.position.x, 2), "there")
        EntityFactory.ReleaseEntities("players")
    end
end

return T
