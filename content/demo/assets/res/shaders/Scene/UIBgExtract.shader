{"name": "BrixShader/Scene/UIBgExtract", "properties": ["_MainTex", "_AxisAnchor", "_AxisVector"]}
