--
-- PostgreSQL database dump
--

\restrict 4Pc6KG13IpnLT1dVOxBq5dgNf66JCWgdIxi1qlcky07vN4sGpLwqJ4fScatJZwD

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
-- Name: refuse_change(); Type: FUNCTION; Schema: public; Owner: -
--

CREATE FUNCTION public.refuse_change() RETURNS trigger
    LANGUAGE plpgsql
    AS $$ BEGIN RAISE EXCEPTION '%', TG_ARGV[0]; END $$;


SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: counters; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.counters (
    name text NOT NULL,
    value bigint NOT NULL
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
    CONSTRAINT inspections_measured_as_check CHECK ((measured_as = ANY (ARRAY['M'::text, 'pitch'::text])))
);


--
-- Name: retirements; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.retirements (
    gauge_id text NOT NULL,
    date text NOT NULL,
    reason text NOT NULL,
    recorded_at text NOT NULL
);


--
-- Name: schema_version; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.schema_version (
    version integer NOT NULL
);


--
-- Data for Name: counters; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.counters (name, value) FROM stdin;
inspection	7
\.


--
-- Data for Name: gauges; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.gauges (id, diameter, pitch, grade, "position", kind, wire, interval_months, note, recorded_at) FROM stdin;
G-1	10	1.5	6	H	GO	0.866	12	主量规	2027-01-02T19:55:00Z
N-1	10	1.5	6	H	NOT GO	0.866	6		2027-01-02T19:55:00Z
P-2	6	1	6	H	GO		3		2027-01-02T19:55:00Z
\.


--
-- Data for Name: inspections; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.inspections (number, gauge_id, date, day_number, measured_as, readings, wire, pitch_diameters, smallest_e, verdict, decision_rule, uncertainty, limit_max, limit_min, limit_wear, inspector, temperature, instrument, note, supersedes, recorded_at) FROM stdin;
1	G-1	2025-01-10	20098	pitch	9.0400		9.0400	9.04	新规合格	简单判定		9.0435	9.0325	9.0205	张三	20	测长仪		\N	2027-01-02T19:55:00Z
2	G-1	2025-04-10	20188	pitch	9.0350		9.0350	9.035	新规合格	简单判定		9.0435	9.0325	9.0205					\N	2027-01-02T19:55:00Z
3	G-1	2025-07-10	20279	pitch	9.0300		9.0300	9.03	磨损可用	简单判定		9.0435	9.0325	9.0205					\N	2027-01-02T19:55:00Z
4	G-1	2025-07-10	20279	pitch	9.0310		9.0310	9.031	磨损可用	简单判定		9.0435	9.0325	9.0205				更正读数	3	2027-01-02T19:55:00Z
5	G-1	2025-09-10	20341	M	10.3400	0.866	9.0410	9.041	新规合格	简单判定		9.0435	9.0325	9.0205					\N	2027-01-02T19:55:00Z
6	N-1	2025-02-01	20120	pitch	9.2100		9.2100	9.21	新规合格	简单判定		9.2170	9.2060	9.2000					\N	2027-01-02T19:55:00Z
7	P-2	2025-03-01	20148	pitch	5.3700		5.3700	5.37	超上限	简单判定		5.3675	5.3565	5.3445					\N	2027-01-02T19:55:00Z
\.


--
-- Data for Name: retirements; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.retirements (gauge_id, date, reason, recorded_at) FROM stdin;
N-1	2025-08-01	送检后报废	2027-01-02T19:55:00Z
\.


--
-- Data for Name: schema_version; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.schema_version (version) FROM stdin;
1
\.


--
-- Name: counters counters_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.counters
    ADD CONSTRAINT counters_pkey PRIMARY KEY (name);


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
-- Name: retirements retirements_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.retirements
    ADD CONSTRAINT retirements_pkey PRIMARY KEY (gauge_id);


--
-- Name: inspections_by_gauge; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX inspections_by_gauge ON public.inspections USING btree (gauge_id, date, number);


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

\unrestrict 4Pc6KG13IpnLT1dVOxBq5dgNf66JCWgdIxi1qlcky07vN4sGpLwqJ4fScatJZwD

