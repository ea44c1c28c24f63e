-- Script side of the run time: value types and the per-frame update beats.
Engine = Engine or {}

local sqrt, abs = math.sqrt, math.abs
local rawset, setmetatable, tostring, format = rawset, setmetatable, tostring, string.format

-- A value type: a metatable whose fields are its methods and whose `New` makes a value.
local function ValueType(name, fields)
    local T = {}
    T.__index = T
    T.__name = name
    T.fields = fields
    T.__tostring = function(v)
        local parts = {}
        for i, f in ipairs(fields) do
            parts[i] = format("%.2f", v[f])
        end
        return "(" .. table.concat(parts, ", ") .. ")"
    end
    T.__eq = function(a, b)
        for _, f in ipairs(fields) do
            if abs(a[f] - b[f]) > 1e-5 then
                return false
            end
        end
        return true
    end
    Engine[name] = T
    return T
end

local Vector2 = ValueType("Vector2", {"x", "y"})
function Vector2.New(x, y) return setmetatable({x = x or 0, y = y or 0}, Vector2) end
Vector2.__add = function(a, b) return Vector2.New(a.x + b.x, a.y + b.y) end
Vector2.__sub = function(a, b) return Vector2.New(a.x - b.x, a.y - b.y) end
Vector2.__mul = function(a, s) return Vector2.New(a.x * s, a.y * s) end
function Vector2:Magnitude() return sqrt(self.x * self.x + self.y * self.y) end

local Vector3 = ValueType("Vector3", {"x", "y", "z"})
function Vector3.New(x, y, z) return setmetatable({x = x or 0, y = y or 0, z = z or 0}, Vector3) end
Vector3.__add = function(a, b) return Vector3.New(a.x + b.x, a.y + b.y, a.z + b.z) end
Vector3.__sub = function(a, b) return Vector3.New(a.x - b.x, a.y - b.y, a.z - b.z) end
Vector3.__unm = function(a) return Vector3.New(-a.x, -a.y, -a.z) end
Vector3.__mul = function(a, b)
    if type(a) == "number" then a, b = b, a end
    return Vector3.New(a.x * b, a.y * b, a.z * b)
end
Vector3.__div = function(a, s) return Vector3.New(a.x / s, a.y / s, a.z / s) end
function Vector3.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function Vector3.Cross(a, b)
    return Vector3.New(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x)
end
function Vector3:Magnitude() return sqrt(Vector3.Dot(self, self)) end
function Vector3.Distance(a, b) return (a - b):Magnitude() end
function Vector3:Normalize()
    local m = self:Magnitude()
    if m > 1e-5 then return self / m end
    return Vector3.New(0, 0, 0)
end
function Vector3.zero() return Vector3.New(0, 0, 0) end
function Vector3.one() return Vector3.New(1, 1, 1) end
function Vector3.up() return Vector3.New(0, 1, 0) end
function Vector3.forward() return Vector3.New(0, 0, 1) end
function Vector3.right() return Vector3.New(1, 0, 0) end

local Vector4 = ValueType("Vector4", {"x", "y", "z", "w"})
function Vector4.New(x, y, z, w) return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 0}, Vector4) end

local Quaternion = ValueType("Quaternion", {"x", "y", "z", "w"})
function Quaternion.New(x, y, z, w) return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 1}, Quaternion) end
function Quaternion.identity() return Quaternion.New(0, 0, 0, 1) end
Quaternion.__mul = function(a, b)
    return Quaternion.New(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end

local Color = ValueType("Color", {"r", "g", "b", "a"})
function Color.New(r, g, b, a) return setmetatable({r = r or 0, g = g or 0, b = b or 0, a = a or 1}, Color) end
function Color.white() return Color.New(1, 1, 1, 1) end
function Color.black() return Color.New(0, 0, 0, 1) end
function Color.clear() return Color.New(0, 0, 0, 0) end

local Rect = ValueType("Rect", {"x", "y", "width", "height"})
function Rect.New(x, y, w, h) return setmetatable({x = x or 0, y = y or 0, width = w or 0, height = h or 0}, Rect) end
function Rect:Contains(p)
    return p.x >= self.x and p.x < self.x + self.width and p.y >= self.y and p.y < self.y + self.height
end

local Ray = {}
Ray.__index = Ray
Ray.__name = "Ray"
Engine.Ray = Ray
function Ray.New(origin, direction) return setmetatable({origin = origin, direction = direction:Normalize()}, Ray) end
function Ray:GetPoint(distance) return self.origin + self.direction * distance end

local Bounds = {}
Bounds.__index = Bounds
Bounds.__name = "Bounds"
Engine.Bounds = Bounds
function Bounds.New(center, size) return setmetatable({center = center, extents = size * 0.5}, Bounds) end
function Bounds:Contains(p)
    local c, e = self.center, self.extents
    return abs(p.x - c.x) <= e.x and abs(p.y - c.y) <= e.y and abs(p.z - c.z) <= e.z
end

-- Per-frame beats: handlers added with Add(fn[, self]) run in order; the looper drives them.
local function Beat()
    local beat = {list = {}}
    function beat:Add(fn, obj)
        self.list[#self.list + 1] = {fn = fn, obj = obj}
    end
    function beat:Remove(fn, obj)
        for i, h in ipairs(self.list) do
            if h.fn == fn and h.obj == obj then
                table.remove(self.list, i)
                return
            end
        end
    end
    function beat:Count() return #self.list end
    function beat:Run(...)
        local snapshot = {unpack(self.list)}
        for _, h in ipairs(snapshot) do
            if h.obj ~= nil then h.fn(h.obj, ...) else h.fn(...) end
        end
    end
    return beat
end

UpdateBeat = Beat()
LateUpdateBeat = Beat()
FixedUpdateBeat = Beat()

EngineRuntime = {
    Update = function(deltaTime, unscaledDeltaTime) UpdateBeat:Run(deltaTime, unscaledDeltaTime) end,
    LateUpdate = function() LateUpdateBeat:Run() end,
    FixedUpdate = function(fixedDeltaTime) FixedUpdateBeat:Run(fixedDeltaTime) end,
}
