# Builds the scene bench_render --export-peer-scene wrote (AEROLUNE_PEER_SCENE names its
# folder), then draws it as fast as it can and prints the wall time of a frame for each round:
# the same warm-up, rounds and frames a round as the render benchmark's shape frame.
# AEROLUNE_PEER_SCREENSHOT: save the third frame there and quit instead.
extends Spatial

const WARM_UP = 10
const FRAMES_PER_ROUND = 20
const ROUNDS = 5

var frame = 0
var round_start = 0
var rounds_done = 0
var screenshot = ""
var folder = ""
var fonts = {}
var font_data


func _ready():
	folder = OS.get_environment("AEROLUNE_PEER_SCENE")
	screenshot = OS.get_environment("AEROLUNE_PEER_SCREENSHOT")
	var file = File.new()
	if file.open(folder + "/scene.json", File.READ) != OK:
		fail("cannot read " + folder + "/scene.json")
		return
	var parsed = JSON.parse(file.get_as_text())
	file.close()
	if parsed.error != OK:
		fail(folder + "/scene.json: " + parsed.error_string)
		return
	var scene = parsed.result
	print("peer renderer: ", VisualServer.get_video_adapter_name())
	build_world(scene)
	build_ui(scene)


func fail(message):
	printerr("peer: ", message)
	get_tree().quit(1)


func _process(_delta):
	frame += 1
	if screenshot != "":
		if frame == 3:
			var picture = get_viewport().get_texture().get_data()
			picture.flip_y()
			picture.save_png(screenshot)
			get_tree().quit()
		return
	if frame == WARM_UP:
		round_start = OS.get_ticks_usec()
	elif frame > WARM_UP and (frame - WARM_UP) % FRAMES_PER_ROUND == 0:
		var now = OS.get_ticks_usec()
		print("peer_frame_ms ", (now - round_start) / 1000.0 / FRAMES_PER_ROUND)
		round_start = now
		rounds_done += 1
		if rounds_done == ROUNDS:
			get_tree().quit()


func rgb(a):
	return Color(a[0], a[1], a[2])


func rgba(a):
	return Color(a[0], a[1], a[2], a[3])


func vec3(a):
	return Vector3(a[0], a[1], a[2])


# Basis columns, then the origin, as the exporter writes them.
func pose(p):
	var basis = Basis(Vector3(p[0], p[1], p[2]), Vector3(p[3], p[4], p[5]), Vector3(p[6], p[7], p[8]))
	return Transform(basis, Vector3(p[9], p[10], p[11]))


func build_mesh(m):
	var positions = PoolVector3Array()
	var normals = PoolVector3Array()
	var uvs = PoolVector2Array()
	var p = m["positions"]
	var n = m["normals"]
	var t = m["uvs"]
	for i in range(p.size() / 3):
		positions.append(Vector3(p[3 * i], p[3 * i + 1], p[3 * i + 2]))
		normals.append(Vector3(n[3 * i], n[3 * i + 1], n[3 * i + 2]))
		uvs.append(Vector2(t[2 * i], t[2 * i + 1]))
	var indices = PoolIntArray()
	for index in m["indices"]:
		indices.append(int(index))
	var arrays = []
	arrays.resize(Mesh.ARRAY_MAX)
	arrays[Mesh.ARRAY_VERTEX] = positions
	arrays[Mesh.ARRAY_NORMAL] = normals
	arrays[Mesh.ARRAY_TEX_UV] = uvs
	arrays[Mesh.ARRAY_INDEX] = indices
	var mesh = ArrayMesh.new()
	mesh.add_surface_from_arrays(Mesh.PRIMITIVE_TRIANGLES, arrays)
	return mesh


# Our lit surface: lambert diffuse under one light plus ambient, no specular. A glowing
# surface (the share _Glow marks) shines past Godot's glow threshold by that share.
func build_material(m):
	var mat = SpatialMaterial.new()
	mat.albedo_color = rgba(m["color"])
	if m["additive"]:
		mat.flags_unshaded = true
		mat.params_blend_mode = SpatialMaterial.BLEND_MODE_ADD
		mat.params_cull_mode = SpatialMaterial.CULL_DISABLED
		return mat
	mat.params_diffuse_mode = SpatialMaterial.DIFFUSE_LAMBERT
	mat.params_specular_mode = SpatialMaterial.SPECULAR_DISABLED
	mat.metallic = 0.0
	mat.roughness = 1.0
	var emission = rgb(m["emission"])
	var glow = float(m["glow"])
	if glow > 0.0:
		emission += mat.albedo_color * glow
	if emission != Color(0, 0, 0):
		mat.emission_enabled = true
		mat.emission = emission
	return mat


func build_world(scene):
	var env = Environment.new()
	var cam_data = scene["camera"]
	env.background_mode = Environment.BG_COLOR
	env.background_color = rgb(cam_data["background"])
	env.ambient_light_color = rgb(scene["ambient"])
	env.ambient_light_energy = 1.0
	if scene.has("fog"):
		env.fog_enabled = true
		env.fog_color = rgb(scene["fog"]["color"])
		env.fog_depth_enabled = true
		env.fog_depth_begin = scene["fog"]["start"]
		env.fog_depth_end = scene["fog"]["end"]
		env.fog_depth_curve = 1.0
		env.fog_height_enabled = false
	var glow = scene["glow"]
	env.glow_enabled = glow["enabled"]
	if glow["enabled"]:
		for level in range(7):
			env.set_glow_level(level, level < int(glow["levels"]))
		# The same levels as ours; Godot blurs each level wider, so the glowing rings
		# alone pass its threshold and a weaker intensity gives their halo our strength
		# (held side by side with aerolune.png, the exporter's picture of our frame).
		env.glow_intensity = 0.4
		env.glow_hdr_threshold = 2.0
		env.glow_strength = 1.0
		env.glow_bloom = 0.0
		env.glow_blend_mode = Environment.GLOW_BLEND_MODE_ADDITIVE
		env.glow_bicubic_upscale = false
	var world_env = WorldEnvironment.new()
	world_env.environment = env
	add_child(world_env)

	var cam = Camera.new()
	cam.keep_aspect = Camera.KEEP_HEIGHT
	cam.fov = cam_data["fov"]
	cam.near = cam_data["near"]
	cam.far = cam_data["far"]
	cam.transform = pose(cam_data["pose"])
	add_child(cam)
	cam.make_current()

	if scene.has("light"):
		var l = scene["light"]
		var light = DirectionalLight.new()
		light.light_color = rgb(l["color"])
		light.light_energy = l["intensity"]
		light.shadow_enabled = false
		var direction = vec3(l["direction"])
		var up = Vector3.UP if abs(direction.normalized().y) < 0.99 else Vector3.RIGHT
		light.transform = Transform(Basis(), Vector3.ZERO).looking_at(direction, up)
		add_child(light)

	var meshes = {}
	for name in scene["meshes"]:
		meshes[name] = build_mesh(scene["meshes"][name])
	# One material per look, shared as the benchmark's scene shares them.
	var materials = {}
	for o in scene["objects"]:
		var key = JSON.print(o["material"])
		if not materials.has(key):
			materials[key] = build_material(o["material"])
		var instance = MeshInstance.new()
		instance.mesh = meshes[o["mesh"]]
		instance.material_override = materials[key]
		instance.transform = pose(o["pose"])
		add_child(instance)

	for p in scene["particles"]:
		add_child(build_particles(p))


# Our built-in particle look: a soft round dot, white, fading as the square of its radius.
func dot_texture():
	var n = 64
	var image = Image.new()
	image.create(n, n, false, Image.FORMAT_RGBA8)
	image.lock()
	for y in range(n):
		for x in range(n):
			var dx = (x + 0.5) / n * 2.0 - 1.0
			var dy = (y + 0.5) / n * 2.0 - 1.0
			var a = clamp(1.0 - sqrt(dx * dx + dy * dy), 0.0, 1.0)
			image.set_pixel(x, y, Color(1, 1, 1, a * a))
	image.unlock()
	var texture = ImageTexture.new()
	texture.create_from_image(image)
	return texture


func build_particles(p):
	var particles = CPUParticles.new()
	particles.translation = vec3(p["position"])
	particles.amount = int(p["count"])
	particles.lifetime = p["lifetime"]
	particles.explosiveness = 1.0
	particles.emission_shape = CPUParticles.EMISSION_SHAPE_SPHERE
	particles.emission_sphere_radius = p["radius"]
	particles.direction = Vector3(1, 0, 0)
	particles.spread = 180.0
	particles.gravity = Vector3.ZERO
	particles.initial_velocity = p["speed"]
	particles.scale_amount = p["size"]
	particles.color = rgba(p["color"])
	var quad = QuadMesh.new()
	quad.size = Vector2(1, 1)
	var mat = SpatialMaterial.new()
	mat.flags_unshaded = true
	mat.flags_transparent = true
	mat.vertex_color_use_as_albedo = true
	mat.params_billboard_mode = SpatialMaterial.BILLBOARD_PARTICLES
	mat.params_blend_mode = SpatialMaterial.BLEND_MODE_ADD if p["additive"] else SpatialMaterial.BLEND_MODE_MIX
	mat.albedo_texture = dot_texture()
	quad.material = mat
	particles.mesh = quad
	return particles


func font(size):
	var key = int(round(size))
	if not fonts.has(key):
		var f = DynamicFont.new()
		f.font_data = font_data
		f.size = key
		fonts[key] = f
	return fonts[key]


func picture(name):
	var image = Image.new()
	if image.load(folder + "/" + name) != OK:
		fail("cannot load " + folder + "/" + name)
		return null
	var texture = ImageTexture.new()
	texture.create_from_image(image)
	return texture


# Our rich text's colour tags in Godot's words; a size tag keeps its text at the label's size.
func bbcode(text):
	var out = text.replace("<color=", "[color=").replace("</color>", "[/color]")
	var size = RegEx.new()
	size.compile("<size=[0-9]+>|</size>")
	out = size.sub(out, "", true)
	var close = RegEx.new()
	close.compile("\\[color=(#[0-9A-Fa-f]+)>")
	out = close.sub(out, "[color=$1]", true)
	return "[center]" + out + "[/center]"


# The canvas as the exporter laid it out: every graphic at its rectangle in pixels, in order.
func build_ui(scene):
	font_data = DynamicFontData.new()
	font_data.font_path = folder + "/" + scene["font"]
	var layer = CanvasLayer.new()
	add_child(layer)
	var textures = {}
	for e in scene["ui"]:
		var r = e["rect"]
		var node
		if e["kind"] == "image":
			var texture = null
			if e.has("sprite"):
				if not textures.has(e["sprite"]):
					textures[e["sprite"]] = picture(e["sprite"])
				texture = textures[e["sprite"]]
			if texture == null:
				node = ColorRect.new()
				node.color = Color(1, 1, 1)
			elif e["type"] == "sliced":
				node = NinePatchRect.new()
				node.texture = texture
				var b = e["border"]
				node.patch_margin_left = int(b[0])
				node.patch_margin_bottom = int(b[1])
				node.patch_margin_right = int(b[2])
				node.patch_margin_top = int(b[3])
			elif e["type"] == "filled":
				node = TextureProgress.new()
				node.texture_progress = texture
				node.fill_mode = TextureProgress.FILL_CLOCKWISE
				node.max_value = 1.0
				node.step = 0.0
				node.value = e["fill"]
				node.nine_patch_stretch = true
			else:
				node = TextureRect.new()
				node.texture = texture
				node.expand = true
				node.stretch_mode = TextureRect.STRETCH_KEEP_ASPECT_CENTERED if e["preserveAspect"] else TextureRect.STRETCH_SCALE
		elif e["kind"] == "rich":
			node = RichTextLabel.new()
			node.bbcode_enabled = true
			node.scroll_active = false
			node.add_font_override("normal_font", font(e["fontSize"]))
			node.bbcode_text = bbcode(e["text"])
		else:
			node = Label.new()
			node.text = e["text"]
			node.align = Label.ALIGN_CENTER
			node.valign = Label.VALIGN_CENTER
			node.add_font_override("font", font(e["fontSize"]))
		node.mouse_filter = Control.MOUSE_FILTER_IGNORE
		node.modulate = rgba(e["color"])
		node.rect_position = Vector2(r[0], r[1])
		node.rect_size = Vector2(r[2], r[3])
		if node is NinePatchRect:
			# Our borders scale with the canvas; Godot's stay in the picture's pixels.
			var s = e["scale"]
			node.rect_size = Vector2(r[2], r[3]) / s
			node.rect_scale = Vector2(s, s)
		layer.add_child(node)
