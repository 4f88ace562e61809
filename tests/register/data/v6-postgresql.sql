--
-- PostgreSQL database dump
--

\restrict BVguaKae0QmJcHNPVf5kbR2xy7PltriIBSBWjxrF1QAl8KgdcdcvGCXYWsLcmEY

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

--
-- Name: counter_not_lowered(); Type: FUNCTION; Schema: public; Owner: -
--

CREATE FUNCTION public.counter_not_lowered() RETURNS trigger
    LANGUAGE plpgsql
    AS $$ BEGIN IF NEW.value < OLD.value THEN RAISE EXCEPTION '%', TG_ARGV[0]; END IF; RETURN NEW; END $$;


--
-- Name: gauge_state_true(); Type: FUNCTION; Schema: public; Owner: -
--

CREATE FUNCTION public.gauge_state_true() RETURNS trigger
    LANGUAGE plpgsql
    AS $$ BEGIN IF NOT EXISTS (SELECT 1 FROM (SELECT i.number, i.date, i.verdict, i.limit_max, i.limit_min, i.limit_wear FROM inspections i WHERE i.gauge_id = NEW.gauge_id AND NOT EXISTS (SELECT 1 FROM inspections s WHERE s.supersedes = i.number) ORDER BY i.date DESC, i.number DESC LIMIT 1) l WHERE l.number IS NOT DISTINCT FROM NEW.last_number AND l.date IS NOT DISTINCT FROM NEW.last_date AND l.verdict IS NOT DISTINCT FROM NEW.last_verdict AND l.limit_max IS NOT DISTINCT FROM NEW.limit_max AND l.limit_min IS NOT DISTINCT FROM NEW.limit_min AND l.limit_wear IS NOT DISTINCT FROM NEW.limit_wear) THEN RAISE EXCEPTION '%', TG_ARGV[0]; END IF; RETURN NEW; END $$;


--
-- Name: refuse_change(); Type: FUNCTION; Schema: public; Owner: -
--

CREATE FUNCTION public.refuse_change() RETURNS trigger
    LANGUAGE plpgsql
    AS $$ BEGIN RAISE EXCEPTION '%', TG_ARGV[0]; END $$;


SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: approvals; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.approvals (
    certificate_number text NOT NULL,
    approved_by text NOT NULL,
    date text NOT NULL,
    recorded_at text NOT NULL
);


--
-- Name: certificates; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.certificates (
    inspection_number bigint NOT NULL,
    number text,
    customer text NOT NULL,
    maker text NOT NULL,
    serial text NOT NULL,
    item_condition text NOT NULL,
    humidity text NOT NULL,
    checker text NOT NULL,
    standards text NOT NULL,
    content text NOT NULL,
    recorded_at text NOT NULL
);


--
-- Name: counters; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.counters (
    name text NOT NULL,
    value bigint NOT NULL
);


--
-- Name: gauge_states; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.gauge_states (
    gauge_id text NOT NULL,
    last_number bigint,
    last_date text,
    last_verdict text,
    limit_max text,
    limit_min text,
    limit_wear text,
    predicted_wear_date text,
    CONSTRAINT gauge_states_last_date CHECK (((last_date IS NULL) OR ((last_date ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'::text) AND ((substr(last_date, 6, 2) >= '01'::text) AND (substr(last_date, 6, 2) <= '12'::text)) AND ((substr(last_date, 9, 2) >= '01'::text) AND (substr(last_date, 9, 2) <= '31'::text)) AND ((last_date >= '1900-01-01'::text) AND (last_date <= '2199-12-31'::text))))),
    CONSTRAINT gauge_states_predicted_wear_date CHECK (((predicted_wear_date IS NULL) OR ((predicted_wear_date ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'::text) AND ((substr(predicted_wear_date, 6, 2) >= '01'::text) AND (substr(predicted_wear_date, 6, 2) <= '12'::text)) AND ((substr(predicted_wear_date, 9, 2) >= '01'::text) AND (substr(predicted_wear_date, 9, 2) <= '31'::text))))),
    CONSTRAINT gauge_states_verdict_code CHECK (((last_verdict IS NULL) OR (last_verdict = ANY (ARRAY['oversize'::text, 'worn_out'::text, 'conditional_fail_upper'::text, 'conditional_fail_wear'::text, 'not_proven_upper'::text, 'not_proven_wear'::text, 'conditional_pass_upper'::text, 'conditional_pass_wear'::text, 'worn_usable'::text, 'new'::text]))))
);


--
-- Name: gauges; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.gauges (
    id text NOT NULL,
    diameter text NOT NULL,
    pitch text NOT NULL,
    grade text NOT NULL,
    "position" text NOT NULL,
    kind text NOT NULL,
    wire text NOT NULL,
    interval_months integer NOT NULL,
    note text NOT NULL,
    recorded_at text NOT NULL,
    CONSTRAINT gauges_interval_months_check CHECK (((interval_months >= 1) AND (interval_months <= 120))),
    CONSTRAINT gauges_kind_check CHECK ((kind = ANY (ARRAY['GO'::text, 'NOT GO'::text])))
);


--
-- Name: inspections; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.inspections (
    number bigint NOT NULL,
    gauge_id text NOT NULL,
    date text NOT NULL,
    day_number double precision NOT NULL,
    measured_as text NOT NULL,
    readings text NOT NULL,
    wire text NOT NULL,
    pitch_diameters text NOT NULL,
    smallest_e double precision NOT NULL,
    verdict text NOT NULL,
    decision_rule text NOT NULL,
    uncertainty text NOT NULL,
    limit_max text NOT NULL,
    limit_min text NOT NULL,
    limit_wear text NOT NULL,
    inspector text NOT NULL,
    temperature text NOT NULL,
    instrument text NOT NULL,
    note text NOT NULL,
    supersedes bigint,
    recorded_at text NOT NULL,
    m_limit_max text DEFAULT ''::text NOT NULL,
    m_limit_min text DEFAULT ''::text NOT NULL,
    m_limit_wear text DEFAULT ''::text NOT NULL,
    decision_u text DEFAULT ''::text NOT NULL,
    CONSTRAINT inspections_date CHECK (((date ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'::text) AND ((substr(date, 6, 2) >= '01'::text) AND (substr(date, 6, 2) <= '12'::text)) AND ((substr(date, 9, 2) >= '01'::text) AND (substr(date, 9, 2) <= '31'::text)) AND ((date >= '1900-01-01'::text) AND (date <= '2199-12-31'::text)))),
    CONSTRAINT inspections_measured_as_check CHECK ((measured_as = ANY (ARRAY['M'::text, 'pitch'::text]))),
    CONSTRAINT inspections_rule_code CHECK ((((decision_rule = 'simple'::text) AND (decision_u = ''::text)) OR ((decision_rule = ANY (ARRAY['guarded'::text, 'non-binary'::text])) AND (decision_u ~ '^0\.[0-9]{4}$'::text)))),
    CONSTRAINT inspections_verdict_code CHECK ((verdict = ANY (ARRAY['oversize'::text, 'worn_out'::text, 'conditional_fail_upper'::text, 'conditional_fail_wear'::text, 'not_proven_upper'::text, 'not_proven_wear'::text, 'conditional_pass_upper'::text, 'conditional_pass_wear'::text, 'worn_usable'::text, 'new'::text])))
);


--
-- Name: lab_settings; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.lab_settings (
    version bigint NOT NULL,
    name text NOT NULL,
    address text NOT NULL,
    prefix text NOT NULL,
    refuse_overdue_standards integer NOT NULL,
    recorded_at text NOT NULL,
    CONSTRAINT lab_settings_refuse_overdue_standards_check CHECK ((refuse_overdue_standards = ANY (ARRAY[0, 1])))
);


--
-- Name: retirements; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.retirements (
    gauge_id text NOT NULL,
    date text NOT NULL,
    reason text NOT NULL,
    recorded_at text NOT NULL,
    CONSTRAINT retirements_date CHECK (((date ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'::text) AND ((substr(date, 6, 2) >= '01'::text) AND (substr(date, 6, 2) <= '12'::text)) AND ((substr(date, 9, 2) >= '01'::text) AND (substr(date, 9, 2) <= '31'::text)) AND ((date >= '1900-01-01'::text) AND (date <= '2199-12-31'::text))))
);


--
-- Name: schema_version; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.schema_version (
    version integer NOT NULL
);


--
-- Name: standard_retirements; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.standard_retirements (
    id text NOT NULL,
    date text NOT NULL,
    reason text NOT NULL,
    recorded_at text NOT NULL
);


--
-- Name: standards; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.standards (
    record bigint NOT NULL,
    id text NOT NULL,
    kind text NOT NULL,
    nominal text NOT NULL,
    diameter text NOT NULL,
    u text NOT NULL,
    k text NOT NULL,
    resolution text NOT NULL,
    convention text NOT NULL,
    force_n text NOT NULL,
    certificate text NOT NULL,
    calibrated text NOT NULL,
    due text NOT NULL,
    note text NOT NULL,
    recorded_at text NOT NULL,
    CONSTRAINT standards_convention_check CHECK ((convention = ANY (ARRAY[''::text, 'functional'::text, 'zero-force'::text]))),
    CONSTRAINT standards_kind_check CHECK ((kind = ANY (ARRAY['wire'::text, 'instrument'::text])))
);


--
-- Data for Name: approvals; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.approvals (certificate_number, approved_by, date, recorded_at) FROM stdin;
TC-2027-0001	王五	2025-11-20	2027-01-02T23:13:36Z
\.


--
-- Data for Name: certificates; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.certificates (inspection_number, number, customer, maker, serial, item_condition, humidity, checker, standards, content, recorded_at) FROM stdin;
1	\N								{"version":1,"lab":{"name":"","address":""},"number":null,"customer":"","item":{"designation":"M10×1.5-6H","gauge":"go","gauge_number":"G-1","maker":"","serial":"","condition":""},"calibration_date":"2025-01-10","issue_date":"2027-01-02","method":"直接测量单一中径","corrections":[],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[],"instrument":"测长仪","temperature":"20","humidity":"","results":{"measured_as":"pitch","readings":[{"reading":"9.0400","pitch_diameter":"9.0400"}],"mean":"9.0400","smallest":"9.0400","largest":"9.0400","limits":{"max":"9.0435","min":"9.0325","wear":"9.0205"},"m_limits":null,"wire_diameter":"","lead_angle_correction_um":"","deformation_correction_um":"","U":"","k":"","user_u":false,"coverage":"","u_c_um":"","nu_eff":"","budget":[],"e_plus_u":"","e_minus_u":""},"decision":{"rule":"simple","verdict":"new","statement":"简单判定，不计测量不确定度：单一中径的最大值 9.0400 mm 与上限 9.0435 mm 比较，最小值 9.0400 mm 与磨损极限 9.0205 mm 比较，并与下限 9.0325 mm 比较以区分新规与磨损。","conformity":"该通规的单一中径在新规范围内，结论：新规合格"},"notes":[],"remarks":"","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"张三","date":"2025-01-10"},"checker":{"name":"","date":""},"approval":null}	2027-01-02T23:13:36Z
2	\N								{"version":1,"lab":{"name":"","address":""},"number":null,"customer":"","item":{"designation":"M10×1.5-6H","gauge":"go","gauge_number":"G-1","maker":"","serial":"","condition":""},"calibration_date":"2025-04-10","issue_date":"2027-01-02","method":"直接测量单一中径","corrections":[],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[],"instrument":"","temperature":"","humidity":"","results":{"measured_as":"pitch","readings":[{"reading":"9.0350","pitch_diameter":"9.0350"}],"mean":"9.0350","smallest":"9.0350","largest":"9.0350","limits":{"max":"9.0435","min":"9.0325","wear":"9.0205"},"m_limits":null,"wire_diameter":"","lead_angle_correction_um":"","deformation_correction_um":"","U":"","k":"","user_u":false,"coverage":"","u_c_um":"","nu_eff":"","budget":[],"e_plus_u":"","e_minus_u":""},"decision":{"rule":"simple","verdict":"new","statement":"简单判定，不计测量不确定度：单一中径的最大值 9.0350 mm 与上限 9.0435 mm 比较，最小值 9.0350 mm 与磨损极限 9.0205 mm 比较，并与下限 9.0325 mm 比较以区分新规与磨损。","conformity":"该通规的单一中径在新规范围内，结论：新规合格"},"notes":[],"remarks":"","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"","date":"2025-04-10"},"checker":{"name":"","date":""},"approval":null}	2027-01-02T23:13:36Z
3	\N								{"version":1,"lab":{"name":"","address":""},"number":null,"customer":"","item":{"designation":"M10×1.5-6H","gauge":"go","gauge_number":"G-1","maker":"","serial":"","condition":""},"calibration_date":"2025-07-10","issue_date":"2027-01-02","method":"直接测量单一中径","corrections":[],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[],"instrument":"","temperature":"","humidity":"","results":{"measured_as":"pitch","readings":[{"reading":"9.0300","pitch_diameter":"9.0300"}],"mean":"9.0300","smallest":"9.0300","largest":"9.0300","limits":{"max":"9.0435","min":"9.0325","wear":"9.0205"},"m_limits":null,"wire_diameter":"","lead_angle_correction_um":"","deformation_correction_um":"","U":"","k":"","user_u":false,"coverage":"","u_c_um":"","nu_eff":"","budget":[],"e_plus_u":"","e_minus_u":""},"decision":{"rule":"simple","verdict":"worn_usable","statement":"简单判定，不计测量不确定度：单一中径的最大值 9.0300 mm 与上限 9.0435 mm 比较，最小值 9.0300 mm 与磨损极限 9.0205 mm 比较，并与下限 9.0325 mm 比较以区分新规与磨损。","conformity":"该通规的单一中径小于下限，但不小于磨损极限，结论：磨损可用"},"notes":[],"remarks":"","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"","date":"2025-07-10"},"checker":{"name":"","date":""},"approval":null}	2027-01-02T23:13:36Z
4	\N								{"version":1,"lab":{"name":"","address":""},"number":null,"customer":"","item":{"designation":"M10×1.5-6H","gauge":"go","gauge_number":"G-1","maker":"","serial":"","condition":""},"calibration_date":"2025-07-10","issue_date":"2027-01-02","method":"直接测量单一中径","corrections":[],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[],"instrument":"","temperature":"","humidity":"","results":{"measured_as":"pitch","readings":[{"reading":"9.0310","pitch_diameter":"9.0310"}],"mean":"9.0310","smallest":"9.0310","largest":"9.0310","limits":{"max":"9.0435","min":"9.0325","wear":"9.0205"},"m_limits":null,"wire_diameter":"","lead_angle_correction_um":"","deformation_correction_um":"","U":"","k":"","user_u":false,"coverage":"","u_c_um":"","nu_eff":"","budget":[],"e_plus_u":"","e_minus_u":""},"decision":{"rule":"simple","verdict":"worn_usable","statement":"简单判定，不计测量不确定度：单一中径的最大值 9.0310 mm 与上限 9.0435 mm 比较，最小值 9.0310 mm 与磨损极限 9.0205 mm 比较，并与下限 9.0325 mm 比较以区分新规与磨损。","conformity":"该通规的单一中径小于下限，但不小于磨损极限，结论：磨损可用"},"notes":[],"remarks":"更正读数","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"","date":"2025-07-10"},"checker":{"name":"","date":""},"approval":null}	2027-01-02T23:13:36Z
5	\N								{"version":1,"lab":{"name":"","address":""},"number":null,"customer":"","item":{"designation":"M10×1.5-6H","gauge":"go","gauge_number":"G-1","maker":"","serial":"","condition":""},"calibration_date":"2025-09-10","issue_date":"2027-01-02","method":"三针法测量单一中径","corrections":["导程角修正 1.8122 µm","三针按测量力下定值，不作测量力修正"],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[],"instrument":"","temperature":"","humidity":"","results":{"measured_as":"M","readings":[{"reading":"10.3400","pitch_diameter":"9.0392"}],"mean":"9.0392","smallest":"9.0392","largest":"9.0392","limits":{"max":"9.0435","min":"9.0325","wear":"9.0205"},"m_limits":{"max":"10.3443","min":"10.3333","wear":"10.3213"},"wire_diameter":"0.8660","lead_angle_correction_um":"1.8122","deformation_correction_um":"0.0000","U":"","k":"","user_u":false,"coverage":"","u_c_um":"","nu_eff":"","budget":[],"e_plus_u":"","e_minus_u":""},"decision":{"rule":"simple","verdict":"new","statement":"简单判定，不计测量不确定度：单一中径的最大值 9.0392 mm 与上限 9.0435 mm 比较，最小值 9.0392 mm 与磨损极限 9.0205 mm 比较，并与下限 9.0325 mm 比较以区分新规与磨损。","conformity":"该通规的单一中径在新规范围内，结论：新规合格"},"notes":[],"remarks":"","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"","date":"2025-09-10"},"checker":{"name":"","date":""},"approval":null}	2027-01-02T23:13:36Z
6	\N								{"version":1,"lab":{"name":"","address":""},"number":null,"customer":"","item":{"designation":"M10×1.5-6H","gauge":"go","gauge_number":"G-1","maker":"","serial":"","condition":""},"calibration_date":"2025-10-10","issue_date":"2027-01-02","method":"直接测量单一中径","corrections":[],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[],"instrument":"","temperature":"","humidity":"","results":{"measured_as":"pitch","readings":[{"reading":"9.0300","pitch_diameter":"9.0300"}],"mean":"9.0300","smallest":"9.0300","largest":"9.0300","limits":{"max":"9.0435","min":"9.0325","wear":"9.0205"},"m_limits":null,"wire_diameter":"","lead_angle_correction_um":"","deformation_correction_um":"","U":"0.0010","k":"","user_u":true,"coverage":"","u_c_um":"","nu_eff":"","budget":[],"e_plus_u":"9.0310","e_minus_u":"9.0290"},"decision":{"rule":"guarded","verdict":"worn_usable","statement":"保护带判定（ISO 14253-1，保护带 w = U = 0.0010 mm）：单一中径的最大值加 U 即 9.0310 mm 与上限 9.0435 mm 比较，最小值减 U 即 9.0290 mm 与磨损极限 9.0205 mm 比较；最小值减 U 与下限 9.0325 mm 比较以区分新规与磨损。","conformity":"该通规的单一中径小于下限，但不小于磨损极限，结论：磨损可用"},"notes":["U 由用户给出"],"remarks":"","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"","date":"2025-10-10"},"checker":{"name":"","date":""},"approval":null}	2027-01-02T23:13:36Z
7	\N								{"version":1,"lab":{"name":"","address":""},"number":null,"customer":"","item":{"designation":"M10×1.5-6H","gauge":"not_go","gauge_number":"N-1","maker":"","serial":"","condition":""},"calibration_date":"2025-02-01","issue_date":"2027-01-02","method":"直接测量单一中径","corrections":[],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[],"instrument":"","temperature":"","humidity":"","results":{"measured_as":"pitch","readings":[{"reading":"9.2100","pitch_diameter":"9.2100"}],"mean":"9.2100","smallest":"9.2100","largest":"9.2100","limits":{"max":"9.2170","min":"9.2060","wear":"9.2000"},"m_limits":null,"wire_diameter":"","lead_angle_correction_um":"","deformation_correction_um":"","U":"","k":"","user_u":false,"coverage":"","u_c_um":"","nu_eff":"","budget":[],"e_plus_u":"","e_minus_u":""},"decision":{"rule":"simple","verdict":"new","statement":"简单判定，不计测量不确定度：单一中径的最大值 9.2100 mm 与上限 9.2170 mm 比较，最小值 9.2100 mm 与磨损极限 9.2000 mm 比较，并与下限 9.2060 mm 比较以区分新规与磨损。","conformity":"该止规的单一中径在新规范围内，结论：新规合格"},"notes":[],"remarks":"","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"","date":"2025-02-01"},"checker":{"name":"","date":""},"approval":null}	2027-01-02T23:13:36Z
8	\N								{"version":1,"lab":{"name":"","address":""},"number":null,"customer":"","item":{"designation":"M6×1-6H","gauge":"go","gauge_number":"P-2","maker":"","serial":"","condition":""},"calibration_date":"2025-03-01","issue_date":"2027-01-02","method":"直接测量单一中径","corrections":[],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[],"instrument":"","temperature":"","humidity":"","results":{"measured_as":"pitch","readings":[{"reading":"5.3700","pitch_diameter":"5.3700"}],"mean":"5.3700","smallest":"5.3700","largest":"5.3700","limits":{"max":"5.3675","min":"5.3565","wear":"5.3445"},"m_limits":null,"wire_diameter":"","lead_angle_correction_um":"","deformation_correction_um":"","U":"","k":"","user_u":false,"coverage":"","u_c_um":"","nu_eff":"","budget":[],"e_plus_u":"","e_minus_u":""},"decision":{"rule":"simple","verdict":"oversize","statement":"简单判定，不计测量不确定度：单一中径的最大值 5.3700 mm 与上限 5.3675 mm 比较，最小值 5.3700 mm 与磨损极限 5.3445 mm 比较，并与下限 5.3565 mm 比较以区分新规与磨损。","conformity":"该通规的单一中径大于上限，不合格，结论：超上限"},"notes":[],"remarks":"","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"","date":"2025-03-01"},"checker":{"name":"","date":""},"approval":null}	2027-01-02T23:13:36Z
9	\N	某机械厂							{"version":1,"lab":{"name":"计量站","address":""},"number":null,"customer":"某机械厂","item":{"designation":"M10×1.5-6H","gauge":"go","gauge_number":"G-1","maker":"","serial":"","condition":""},"calibration_date":"2025-10-20","issue_date":"2027-01-02","method":"直接测量单一中径","corrections":[],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[],"instrument":"","temperature":"","humidity":"","results":{"measured_as":"pitch","readings":[{"reading":"9.0320","pitch_diameter":"9.0320"}],"mean":"9.0320","smallest":"9.0320","largest":"9.0320","limits":{"max":"9.0435","min":"9.0325","wear":"9.0205"},"m_limits":null,"wire_diameter":"","lead_angle_correction_um":"","deformation_correction_um":"","U":"","k":"","user_u":false,"coverage":"","u_c_um":"","nu_eff":"","budget":[],"e_plus_u":"","e_minus_u":""},"decision":{"rule":"simple","verdict":"worn_usable","statement":"简单判定，不计测量不确定度：单一中径的最大值 9.0320 mm 与上限 9.0435 mm 比较，最小值 9.0320 mm 与磨损极限 9.0205 mm 比较，并与下限 9.0325 mm 比较以区分新规与磨损。","conformity":"该通规的单一中径小于下限，但不小于磨损极限，结论：磨损可用"},"notes":[],"remarks":"","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"","date":"2025-10-20"},"checker":{"name":"","date":""},"approval":null}	2027-01-02T23:13:36Z
10	TC-2027-0001	某机械厂	量具厂	S-100	完好	50	李四	W-0866-01\nLMM-01	{"version":1,"lab":{"name":"某市计量检定站","address":"某路 1 号"},"number":"TC-2027-0001","customer":"某机械厂","item":{"designation":"M10×1.5-6H","gauge":"go","gauge_number":"G-1","maker":"量具厂","serial":"S-100","condition":"完好"},"calibration_date":"2025-11-10","issue_date":"2027-01-02","method":"三针法测量单一中径","corrections":["导程角修正 1.8120 µm","三针按测量力下定值，不作测量力修正"],"tolerance_system":"ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差","standards":[{"kind":"wire","id":"W-0866-01","certificate":"C-124","due":"2026-01-01","overdue":false,"diameter":"0.8662","u":"0.0005","convention":"functional","force":"","k":"","resolution":""},{"kind":"instrument","id":"LMM-01","certificate":"C-9","due":"2025-12-01","overdue":false,"diameter":"","u":"0.0006","convention":"functional","force":"","k":"2","resolution":"0.0001"}],"instrument":"","temperature":"","humidity":"50","results":{"measured_as":"M","readings":[{"reading":"10.3420","pitch_diameter":"9.0406"}],"mean":"9.0406","smallest":"9.0406","largest":"9.0406","limits":{"max":"9.0435","min":"9.0325","wear":"9.0205"},"m_limits":{"max":"10.3449","min":"10.3339","wear":"10.3219"},"wire_diameter":"0.8662","lead_angle_correction_um":"1.8120","deformation_correction_um":"0.0000","U":"0.0039","k":"2.00","user_u":false,"coverage":"k = 2.00，包含概率约 95 %","u_c_um":"1.9114","nu_eff":"","budget":[{"quantity":"instrument","contribution_um":"0.3000","dof":""},{"quantity":"resolution","contribution_um":"0.0289","dof":""},{"quantity":"repeatability","contribution_um":"0.0000","dof":""},{"quantity":"wire","contribution_um":"0.7500","dof":""},{"quantity":"pitch","contribution_um":"1.7321","dof":""},{"quantity":"half_angle","contribution_um":"0.0009","dof":""},{"quantity":"temperature","contribution_um":"0.0000","dof":""},{"quantity":"expansion","contribution_um":"0.0000","dof":""},{"quantity":"deformation","contribution_um":"0.0000","dof":""}],"e_plus_u":"9.0445","e_minus_u":"9.0367"},"decision":{"rule":"guarded","verdict":"not_proven_upper","statement":"保护带判定（ISO 14253-1，保护带 w = U = 0.0039 mm）：单一中径的最大值加 U 即 9.0445 mm 与上限 9.0435 mm 比较，最小值减 U 即 9.0367 mm 与磨损极限 9.0205 mm 比较；最小值减 U 与下限 9.0325 mm 比较以区分新规与磨损。","conformity":"该通规的单一中径不大于上限，但加 U 后大于上限，不能证实合格，结论：未能证实合格（接近上限）"},"notes":[],"remarks":"","fixed_sentences":["本证书的校准结果仅对所校准的量规有效","未经本实验室书面批准，不得部分复制本证书"],"calibrator":{"name":"","date":"2025-11-10"},"checker":{"name":"李四","date":"2027-01-02"},"approval":null}	2027-01-02T23:13:36Z
\.


--
-- Data for Name: counters; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.counters (name, value) FROM stdin;
lab	2
standard	4
inspection	10
certificate-2027	1
\.


--
-- Data for Name: gauge_states; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.gauge_states (gauge_id, last_number, last_date, last_verdict, limit_max, limit_min, limit_wear, predicted_wear_date) FROM stdin;
N-1	7	2025-02-01	new	9.2170	9.2060	9.2000	\N
P-2	8	2025-03-01	oversize	5.3675	5.3565	5.3445	\N
G-1	10	2025-11-10	not_proven_upper	9.0435	9.0325	9.0205	2029-09-08
\.


--
-- Data for Name: gauges; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.gauges (id, diameter, pitch, grade, "position", kind, wire, interval_months, note, recorded_at) FROM stdin;
G-1	10	1.5	6	H	GO	0.866	12	主量规	2027-01-02T23:13:36Z
N-1	10	1.5	6	H	NOT GO	0.866	6		2027-01-02T23:13:36Z
P-2	6	1	6	H	GO		3		2027-01-02T23:13:36Z
\.


--
-- Data for Name: inspections; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.inspections (number, gauge_id, date, day_number, measured_as, readings, wire, pitch_diameters, smallest_e, verdict, decision_rule, uncertainty, limit_max, limit_min, limit_wear, inspector, temperature, instrument, note, supersedes, recorded_at, m_limit_max, m_limit_min, m_limit_wear, decision_u) FROM stdin;
1	G-1	2025-01-10	20098	pitch	9.0400		9.0400	9.04	new	simple		9.0435	9.0325	9.0205	张三	20	测长仪		\N	2027-01-02T23:13:36Z				
2	G-1	2025-04-10	20188	pitch	9.0350		9.0350	9.035	new	simple		9.0435	9.0325	9.0205					\N	2027-01-02T23:13:36Z				
3	G-1	2025-07-10	20279	pitch	9.0300		9.0300	9.03	worn_usable	simple		9.0435	9.0325	9.0205					\N	2027-01-02T23:13:36Z				
4	G-1	2025-07-10	20279	pitch	9.0310		9.0310	9.031	worn_usable	simple		9.0435	9.0325	9.0205				更正读数	3	2027-01-02T23:13:36Z				
5	G-1	2025-09-10	20341	M	10.3400	0.866	9.0392	9.0392	new	simple		9.0435	9.0325	9.0205					\N	2027-01-02T23:13:36Z	10.3443	10.3333	10.3213	
6	G-1	2025-10-10	20371	pitch	9.0300		9.0300	9.03	worn_usable	guarded	0.001	9.0435	9.0325	9.0205					\N	2027-01-02T23:13:36Z				0.0010
7	N-1	2025-02-01	20120	pitch	9.2100		9.2100	9.21	new	simple		9.2170	9.2060	9.2000					\N	2027-01-02T23:13:36Z				
8	P-2	2025-03-01	20148	pitch	5.3700		5.3700	5.37	oversize	simple		5.3675	5.3565	5.3445					\N	2027-01-02T23:13:36Z				
9	G-1	2025-10-20	20381	pitch	9.0320		9.0320	9.032	worn_usable	simple		9.0435	9.0325	9.0205					\N	2027-01-02T23:13:36Z				
10	G-1	2025-11-10	20402	M	10.3420	0.866	9.0406	9.0406	not_proven_upper	guarded		9.0435	9.0325	9.0205					\N	2027-01-02T23:13:36Z	10.3449	10.3339	10.3219	0.0039
\.


--
-- Data for Name: lab_settings; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.lab_settings (version, name, address, prefix, refuse_overdue_standards, recorded_at) FROM stdin;
1	计量站			0	2027-01-02T23:13:36Z
2	某市计量检定站	某路 1 号	TC	0	2027-01-02T23:13:36Z
\.


--
-- Data for Name: retirements; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.retirements (gauge_id, date, reason, recorded_at) FROM stdin;
N-1	2025-08-01	送检后报废	2027-01-02T23:13:36Z
\.


--
-- Data for Name: schema_version; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.schema_version (version) FROM stdin;
6
\.


--
-- Data for Name: standard_retirements; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.standard_retirements (id, date, reason, recorded_at) FROM stdin;
LMM-02	2025-06-01	损坏	2027-01-02T23:13:36Z
\.


--
-- Data for Name: standards; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.standards (record, id, kind, nominal, diameter, u, k, resolution, convention, force_n, certificate, calibrated, due, note, recorded_at) FROM stdin;
1	W-0866-01	wire	0.866	0.8661	0.0005			functional		C-123	2025-01-05	2025-07-05		2027-01-02T23:13:36Z
2	W-0866-01	wire	0.866	0.8662	0.0005			functional		C-124	2025-07-01	2026-01-01	复校	2027-01-02T23:13:36Z
3	LMM-01	instrument			0.0006		0.0001			C-9	2025-02-01	2025-12-01		2027-01-02T23:13:36Z
4	LMM-02	instrument			0.0008		0.0001			C-10	2025-02-01	2025-08-01		2027-01-02T23:13:36Z
\.


--
-- Name: approvals approvals_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.approvals
    ADD CONSTRAINT approvals_pkey PRIMARY KEY (certificate_number);


--
-- Name: certificates certificates_number_key; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.certificates
    ADD CONSTRAINT certificates_number_key UNIQUE (number);


--
-- Name: certificates certificates_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.certificates
    ADD CONSTRAINT certificates_pkey PRIMARY KEY (inspection_number);


--
-- Name: counters counters_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.counters
    ADD CONSTRAINT counters_pkey PRIMARY KEY (name);


--
-- Name: gauge_states gauge_states_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gauge_states
    ADD CONSTRAINT gauge_states_pkey PRIMARY KEY (gauge_id);


--
-- Name: gauges gauges_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gauges
    ADD CONSTRAINT gauges_pkey PRIMARY KEY (id);


--
-- Name: inspections inspections_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.inspections
    ADD CONSTRAINT inspections_pkey PRIMARY KEY (number);


--
-- Name: inspections inspections_supersedes_key; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.inspections
    ADD CONSTRAINT inspections_supersedes_key UNIQUE (supersedes);


--
-- Name: lab_settings lab_settings_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.lab_settings
    ADD CONSTRAINT lab_settings_pkey PRIMARY KEY (version);


--
-- Name: retirements retirements_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.retirements
    ADD CONSTRAINT retirements_pkey PRIMARY KEY (gauge_id);


--
-- Name: standard_retirements standard_retirements_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.standard_retirements
    ADD CONSTRAINT standard_retirements_pkey PRIMARY KEY (id);


--
-- Name: standards standards_id_calibrated_key; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.standards
    ADD CONSTRAINT standards_id_calibrated_key UNIQUE (id, calibrated);


--
-- Name: standards standards_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.standards
    ADD CONSTRAINT standards_pkey PRIMARY KEY (record);


--
-- Name: inspections_by_gauge; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX inspections_by_gauge ON public.inspections USING btree (gauge_id, date, number);


--
-- Name: approvals approvals_kept; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER approvals_kept BEFORE UPDATE ON public.approvals FOR EACH ROW EXECUTE FUNCTION public.refuse_change('批准记录不能修改或删除');


--
-- Name: approvals approvals_not_deleted; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER approvals_not_deleted BEFORE DELETE ON public.approvals FOR EACH ROW EXECUTE FUNCTION public.refuse_change('批准记录不能修改或删除');


--
-- Name: approvals approvals_not_truncated; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER approvals_not_truncated BEFORE TRUNCATE ON public.approvals FOR EACH STATEMENT EXECUTE FUNCTION public.refuse_change('批准记录不能修改或删除');


--
-- Name: certificates certificates_kept; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER certificates_kept BEFORE UPDATE ON public.certificates FOR EACH ROW EXECUTE FUNCTION public.refuse_change('证书内容不能修改或删除');


--
-- Name: certificates certificates_not_deleted; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER certificates_not_deleted BEFORE DELETE ON public.certificates FOR EACH ROW EXECUTE FUNCTION public.refuse_change('证书内容不能修改或删除');


--
-- Name: certificates certificates_not_truncated; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER certificates_not_truncated BEFORE TRUNCATE ON public.certificates FOR EACH STATEMENT EXECUTE FUNCTION public.refuse_change('证书内容不能修改或删除');


--
-- Name: counters counters_not_lowered; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER counters_not_lowered BEFORE UPDATE ON public.counters FOR EACH ROW EXECUTE FUNCTION public.counter_not_lowered('检验记录的编号只能增加');


--
-- Name: gauge_states gauge_states_not_deleted; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER gauge_states_not_deleted BEFORE DELETE ON public.gauge_states FOR EACH ROW EXECUTE FUNCTION public.refuse_change('量规的状态不能删除');


--
-- Name: gauge_states gauge_states_true; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER gauge_states_true BEFORE INSERT OR UPDATE ON public.gauge_states FOR EACH ROW EXECUTE FUNCTION public.gauge_state_true('量规的状态须与其检验记录一致');


--
-- Name: gauges gauges_kept; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER gauges_kept BEFORE UPDATE ON public.gauges FOR EACH ROW EXECUTE FUNCTION public.refuse_change('量规的登记不能修改，请停用后另行登记');


--
-- Name: gauges gauges_not_deleted; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER gauges_not_deleted BEFORE DELETE ON public.gauges FOR EACH ROW EXECUTE FUNCTION public.refuse_change('量规不能删除，请用停用');


--
-- Name: gauges gauges_not_truncated; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER gauges_not_truncated BEFORE TRUNCATE ON public.gauges FOR EACH STATEMENT EXECUTE FUNCTION public.refuse_change('量规不能删除，请用停用');


--
-- Name: inspections inspections_kept; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER inspections_kept BEFORE UPDATE ON public.inspections FOR EACH ROW EXECUTE FUNCTION public.refuse_change('检验记录只能追加，不能修改');


--
-- Name: inspections inspections_not_deleted; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER inspections_not_deleted BEFORE DELETE ON public.inspections FOR EACH ROW EXECUTE FUNCTION public.refuse_change('检验记录不能删除');


--
-- Name: inspections inspections_not_truncated; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER inspections_not_truncated BEFORE TRUNCATE ON public.inspections FOR EACH STATEMENT EXECUTE FUNCTION public.refuse_change('检验记录不能删除');


--
-- Name: lab_settings lab_settings_kept; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER lab_settings_kept BEFORE UPDATE ON public.lab_settings FOR EACH ROW EXECUTE FUNCTION public.refuse_change('实验室设置只能追加，不能修改或删除');


--
-- Name: lab_settings lab_settings_not_deleted; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER lab_settings_not_deleted BEFORE DELETE ON public.lab_settings FOR EACH ROW EXECUTE FUNCTION public.refuse_change('实验室设置只能追加，不能修改或删除');


--
-- Name: lab_settings lab_settings_not_truncated; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER lab_settings_not_truncated BEFORE TRUNCATE ON public.lab_settings FOR EACH STATEMENT EXECUTE FUNCTION public.refuse_change('实验室设置只能追加，不能修改或删除');


--
-- Name: retirements retirements_kept; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER retirements_kept BEFORE UPDATE ON public.retirements FOR EACH ROW EXECUTE FUNCTION public.refuse_change('停用记录不能修改');


--
-- Name: retirements retirements_not_deleted; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER retirements_not_deleted BEFORE DELETE ON public.retirements FOR EACH ROW EXECUTE FUNCTION public.refuse_change('停用记录不能删除');


--
-- Name: retirements retirements_not_truncated; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER retirements_not_truncated BEFORE TRUNCATE ON public.retirements FOR EACH STATEMENT EXECUTE FUNCTION public.refuse_change('停用记录不能删除');


--
-- Name: standard_retirements standard_retirements_kept; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER standard_retirements_kept BEFORE UPDATE ON public.standard_retirements FOR EACH ROW EXECUTE FUNCTION public.refuse_change('停用记录不能修改');


--
-- Name: standard_retirements standard_retirements_not_deleted; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER standard_retirements_not_deleted BEFORE DELETE ON public.standard_retirements FOR EACH ROW EXECUTE FUNCTION public.refuse_change('停用记录不能删除');


--
-- Name: standard_retirements standard_retirements_not_truncated; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER standard_retirements_not_truncated BEFORE TRUNCATE ON public.standard_retirements FOR EACH STATEMENT EXECUTE FUNCTION public.refuse_change('停用记录不能删除');


--
-- Name: standards standards_kept; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER standards_kept BEFORE UPDATE ON public.standards FOR EACH ROW EXECUTE FUNCTION public.refuse_change('测量标准的记录不能修改，重新校准请另加一条记录');


--
-- Name: standards standards_not_deleted; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER standards_not_deleted BEFORE DELETE ON public.standards FOR EACH ROW EXECUTE FUNCTION public.refuse_change('测量标准的记录不能删除，请用停用');


--
-- Name: standards standards_not_truncated; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER standards_not_truncated BEFORE TRUNCATE ON public.standards FOR EACH STATEMENT EXECUTE FUNCTION public.refuse_change('测量标准的记录不能删除，请用停用');


--
-- Name: approvals approvals_certificate_number_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.approvals
    ADD CONSTRAINT approvals_certificate_number_fkey FOREIGN KEY (certificate_number) REFERENCES public.certificates(number);


--
-- Name: certificates certificates_inspection_number_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.certificates
    ADD CONSTRAINT certificates_inspection_number_fkey FOREIGN KEY (inspection_number) REFERENCES public.inspections(number);


--
-- Name: gauge_states gauge_states_gauge_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gauge_states
    ADD CONSTRAINT gauge_states_gauge_id_fkey FOREIGN KEY (gauge_id) REFERENCES public.gauges(id);


--
-- Name: inspections inspections_gauge_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.inspections
    ADD CONSTRAINT inspections_gauge_id_fkey FOREIGN KEY (gauge_id) REFERENCES public.gauges(id);


--
-- Name: inspections inspections_supersedes_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.inspections
    ADD CONSTRAINT inspections_supersedes_fkey FOREIGN KEY (supersedes) REFERENCES public.inspections(number);


--
-- Name: retirements retirements_gauge_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.retirements
    ADD CONSTRAINT retirements_gauge_id_fkey FOREIGN KEY (gauge_id) REFERENCES public.gauges(id);


--
-- PostgreSQL database dump complete
--

\unrestrict BVguaKae0QmJcHNPVf5kbR2xy7PltriIBSBWjxrF1QAl8KgdcdcvGCXYWsLcmEY

